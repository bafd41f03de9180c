/*
 * Checks how service errors turn into text, how exceptions wrap them, and how a ServiceContext
 * passes on its session's identity. Missing parts are the main theme: absent codes, messages,
 * errors and handlers must give a defined result instead of a failure.
 */
#include <gtest/gtest.h>

#include "framework/core/services/ServiceContext.h"
#include "framework/core/services/ServiceError.h"
#include "framework/core/services/Session.h"

namespace Quorvel {
namespace {

TEST(ServiceError, PrintsItsTypeCodeAndMessage) {
    EXPECT_EQ(ServiceError(ServiceErrorType::Maintenance, "M1").ToString(), "Maintenance - M1 - Maintenance");
    // An empty code cuts the text down to the type, and even the given message is left out.
    EXPECT_EQ(ServiceError(ServiceErrorType::SessionBad, "", "why").ToString(), "SessionBad");
    const std::string formatted =
        ServiceError(ServiceErrorType::Request, "R", "bad", std::make_exception_ptr(FormatException("inner")))
            .ToStringFormated();
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(formatted.rfind("TYPE: Request\nCODE: R\nMESSAGE: bad\nEX_HEADER: ", 0), 0u) << formatted;
    EXPECT_NE(formatted.find("EX_MESSAGE: inner"), std::string::npos) << formatted;
}

TEST(ServiceException, AlwaysCarriesAMessage) {
    EXPECT_STREQ(ServiceException().what(), "Application - UNDEFINED - Application");
    // A null error is accepted and stays null, unlike the default constructor, which makes an
    // error of its own.
    const ServiceException none{Ref<ServiceError>()};
    EXPECT_FALSE(none.Error());
    const ServiceException noMessages(ServiceErrorType::Request, "R", nullptr, std::nullopt);
    EXPECT_EQ(noMessages.Error()->Message(), "\n");
    const ServiceException joined(std::make_exception_ptr(FormatException()), std::vector<std::string>{"a", "b"});
    EXPECT_EQ(joined.Error()->Message(), "ab");
    EXPECT_EQ(joined.Error()->Code(), "UNDEFINED");
    EXPECT_FALSE(ServiceException("plain", nullptr).Error());
}

TEST(ServiceContext, ForwardsToItsUserAndDropsWhatNoHandlerTakes) {
    const auto session = Make<Session>(9, "2.0", "device");
    Services::ServiceContext context(nullptr, session, {Item("a", 1), Item("a", 2)});
    EXPECT_EQ(context.SessionId(), session->ToToken());
    EXPECT_EQ(context.SessionShortId(), session->ToTokenShort());
    EXPECT_EQ(context.UserId(), 9);
    // Two items share a name, so one is kept, and the later value wins.
    EXPECT_EQ(context.Items().Count(), 1);
    EXPECT_EQ(context.Items()["a"].To<std::string>(), "2");
    // The context was built without a handler, so these calls must simply return.
    context.SetError(ServiceErrorType::Request, "R");
    context.SetVersion(2);
    EXPECT_EQ(context.ToString(true), "");
    EXPECT_THROW(Services::ServiceContext(nullptr, nullptr, {Item("", 1)}), ArgumentNullException);
}

}  // namespace
}  // namespace Quorvel
