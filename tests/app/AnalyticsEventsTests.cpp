// What the analytics server receives of every kind of event that the game reports.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "runtime/JsonValue.h"
#include "runtime/TypeInfo.h"
#include "services/analytics/AnalyticsService.h"
#include "support/framework/FrameworkTest.h"
#include "support/framework/HttpRecorder.h"
#include "support/framework/ModuleUpload.h"

namespace Tarnwick {
namespace {

using namespace Quorvel;

/// Gives the field a value that no constructor does, and answers how it must read on the wire; none for a value that
/// is only looked for.
std::optional<JsonValue> Fill(const FieldInfo& field, void* value, int64_t number) {
    const TypeInfo& type = *field.Type;
    const std::string text = "the " + std::string(field.Name);
    switch (type.Kind()) {
        case TypeKind::Bool: *static_cast<bool*>(value) = true; return JsonValue(true);
        case TypeKind::Integer:
            if (!type.SetInteger(value, number)) return std::nullopt;
            return JsonValue(number);
        case TypeKind::String: *static_cast<std::string*>(value) = text; return JsonValue(text);
        case TypeKind::Optional:
            if (type.Element().Kind() != TypeKind::String || !type.Resize(value, 1)) return std::nullopt;
            *static_cast<std::string*>(type.At(value, 0)) = text;
            return JsonValue(text);
        default: return std::nullopt;
    }
}

class AnalyticsUpload : public FrameworkTest {
protected:
    static void SetUpTestSuite() { RegisterModules(); }
};

// Every kind of event that the game registers reaches the server with each of its fields under its own name, the
// header's included, with the value it held and the hint of its type. A kind that describes no field of its own would
// travel by its name alone, and one that leaves out its base without the header.
TEST_F(AnalyticsUpload, EveryKindOfEventCarriesEachOfItsFields) {
    const TypeInfo& base = TypeOf<AAnalyticsEvent>();
    std::vector<const TypeInfo*> kinds;
    for (const TypeInfo* kind : RegisteredTypes(&base)) {
        if (!kind->IsAbstract() && kind != &base) kinds.push_back(kind);
    }
    // The pass's three, the store's two, the sign-in's two and the new user's, beside the analytics package's own.
    ASSERT_GE(kinds.size(), 12u);

    HttpRecorder peer;
    const auto layer =
        Make<ClientSendingLayer>(AnalyticsConfiguration{.Dataset = "tarn", .ServerRootUrl = peer.Address()});
    std::map<std::string, std::map<std::string, std::optional<JsonValue>>> sent;
    for (const TypeInfo* kind : kinds) {
        for (const FieldInfo& header : base.Fields()) {
            EXPECT_TRUE(kind->FindField(header.Name)) << kind->Name() << " leaves out the header's " << header.Name;
        }
        EXPECT_GT(kind->Fields().size(), base.Fields().size()) << kind->Name() << " describes no field of its own";
        ASSERT_TRUE(kind->CanCreate()) << kind->Name();
        const auto event = Cast<AAnalyticsEvent>(kind->Create());
        void* address = kind->Cast(event.Get());
        auto& expected = sent[event->EventName()];
        int64_t number = 100;
        for (const FieldInfo& field : kind->Fields()) {
            if (field.Name == "SchemaVersion") continue;
            field.Modify(address,
                         [&](void* value) { expected[std::string(field.Name)] = Fill(field, value, ++number); });
        }
        layer->Send(event);
    }
    ASSERT_TRUE(RunPipelinesUntil([&] {
        return peer.Requests().size() == kinds.size() && layer->CurrentState() == ClientSendingLayer::State::Idle;
    }));
    layer->StopTrackingRetention();

    for (const auto& request : peer.Requests()) {
        const JsonValue body = JsonValue::Parse(request.Body);
        const std::string name = body["EventName"].AsString();
        ASSERT_TRUE(sent.contains(name)) << name;
        const JsonValue& values = body["ValueStore"];
        const JsonValue& hints = body["TypeHint"];
        EXPECT_EQ(values["EventName"].AsString(), name);
        for (const auto& [field, value] : sent[name]) {
            EXPECT_TRUE(values.Find(field) && hints.Find(field)) << name << " lacks " << field;
            if (value) EXPECT_EQ(values[field].ToString(), value->ToString()) << name << "." << field;
        }
        sent.erase(name);
    }
    EXPECT_TRUE(sent.empty()) << "Each kind's name is its own";
}

}  // namespace
}  // namespace Tarnwick
