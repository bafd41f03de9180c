/*
 * Writes the log records for the two singleton creators and ties a singleton's stored state to the
 * world reset. The functions take type names as text, so the header's templates can share them
 * whatever T is. Choosing, destroying and creating instances stays with those templates.
 */
#include "engine/behaviour/SingletonMono.h"

#include "framework/logging/Log.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Format.h"

namespace Quorvel::Detail {
namespace {

constexpr LogSite Site(const char* member) {
    return {member, "SingletonMono"};
}

}  // namespace

void WarnSingletonAfterQuit(const std::string& typeName) {
    Log::Warning(Format("Instance '{0}' already destroyed on application quit. Won't create again.", typeName), {}, {},
                 Site("Instance"));
}

// A count above one is logged as an error, yet Instance still returns the first one found.
void ReportSingletonCount(const std::string& /*typeName*/, size_t count, const std::string& objectName) {
    if (count > 1) {
        return Log::Error(
            "Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might "
            "fix it.",
            {}, {}, Site("Instance"));
    }
    Log::TraceConditional("engine", "Using instance already created: " + objectName, {}, {}, Site("Instance"));
}

void ReportSingletonFailure(const std::exception& error) {
    Log::Debug(std::string("singleton init failed: ") + error.what(), {}, {}, Site("Instance"));
}

// The index counts from zero, so two duplicates are reported as 0/2 and 1/2, each before its
// object is destroyed.
void ReportActivatorDuplicate(const std::string& typeName, size_t index, size_t count, const std::string& objectName) {
    Log::Error(Format("SingletonMono<{0}>. {1}/{2}, singleton: {3}", typeName, index, count, objectName), {}, {},
               {"InstanceActivator", "MonoSingletonActivator"});
}

void ReportActivatorSummary(const std::string& typeName) {
    Log::Error("SingletonMono<" + typeName + ">. You have more than one " + typeName +
                   " insstance in the scene. You only need 1, it's a singleton!",
               {}, {}, {"InstanceActivator", "MonoSingletonActivator"});
}

void ReportActivatorCreating(const std::string& typeName) {
    Log::Debug("Singleton", "SingletonMono<" + typeName + ">. Singleton will be create.", {},
               {"InstanceActivator", "MonoSingletonActivator"});
}

// Instance calls this before it searches, so the hook is set before an instance is stored. The
// type name in the hook's name tells the singleton types apart.
void ForgetOnReset(const std::string& typeName, std::function<void()> forget) {
    FrameLoop::SetResetHook("singleton " + typeName, std::move(forget));
}

}  // namespace Quorvel::Detail
