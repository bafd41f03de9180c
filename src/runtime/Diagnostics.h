// Where the layers beneath the framework's log report trouble. Reports go to standard error until a sink is set.
// Safe on any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Diagnostics {

enum class Severity { Info, Warning, Error };

using Sink = std::function<void(Severity, std::string_view message)>;

void Report(Severity severity, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Reports an error with its type and throw site. A cancellation is no failure and is passed over.
void ReportException(const std::exception_ptr& error, std::string_view context = {});
/// Runs a callback whose failure must not stop its caller: an error is reported and false returned.
bool RunGuarded(const std::function<void()>& action, std::string_view context = {});

/// Returns the sink that it replaces; an empty one stands for standard error.
Sink SetSink(Sink sink);
/// How many reports of that severity the process has made.
int64_t Count(Severity severity);

/// Collects the reports made while it lives, in place of the sink.
class Capture {
public:
    Capture();
    Capture(const Capture&) = delete;
    ~Capture();

    std::vector<std::string> Messages(Severity severity) const;
    std::vector<std::string> Errors() const { return Messages(Severity::Error); }
    std::vector<std::string> Warnings() const { return Messages(Severity::Warning); }
    /// Whether any report holds that text.
    bool Contains(std::string_view text) const;

private:
    Sink previous;
    std::vector<std::pair<Severity, std::string>> reports;
};

}  // namespace Quorvel::Diagnostics
