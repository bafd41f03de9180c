// What the analytics server receives of every kind of event that the game reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The code without its comments, so that a declaration written in one is not taken for code.
std::string WithoutComments(std::string_view code) {
    std::string kept;
    for (size_t at = 0; at < code.size();) {
        if (code.substr(at, 2) == "//") {
            at = code.find('\n', at);
            if (at == std::string_view::npos) break;
        } else if (code.substr(at, 2) == "/*") {
            at = code.find("*/", at);
            if (at == std::string_view::npos) break;
            at += 2;
        } else {
            kept += code[at++];
        }
    }
    return kept;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

/// The last name in the text: a base's without its namespaces, a member's without its type.
std::string LastName(std::string_view text) {
    while (!text.empty() && !IsNamePart(text.back())) text.remove_suffix(1);
    size_t first = text.size();
    while (first > 0 && IsNamePart(text[first - 1])) first--;
    return std::string(text.substr(first));
}

/// Calls `each` with every part of the text between the commas that stand outside brackets.
template <class Each>
void ForEachListed(std::string_view text, const Each& each) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        const char c = i < text.size() ? text[i] : ',';
        if (c == '<' || c == '(' || c == '{') depth++;
        if (c == '>' || c == ')' || c == '}') depth--;
        if (c != ',' || depth > 0) continue;
        each(text.substr(start, i - start));
        start = i + 1;
    }
}

/// The data members that a class's body declares, by name.
std::vector<std::string> DataMembers(std::string_view body) {
    std::vector<std::string> members;
    const auto take = [&](std::string_view statement) {
        for (bool labelled = true; labelled;) {
            statement = Trimmed(statement);
            labelled = false;
            for (const std::string_view label : {"public:", "protected:", "private:"}) {
                if (statement.starts_with(label)) {
                    statement.remove_prefix(label.size());
                    labelled = true;
                }
            }
        }
        const std::string_view head = statement.substr(0, statement.find_first_of("{="));
        const std::string_view first = head.substr(0, head.find_first_of(" \t\n<"));
        if (head.empty() || head.find('(') != std::string_view::npos) return;
        for (const std::string_view word : {"using", "static", "friend", "struct", "class", "enum", "template"}) {
            if (first == word) return;
        }
        ForEachListed(statement, [&](std::string_view declarator) {
            members.push_back(LastName(declarator.substr(0, declarator.find_first_of("{="))));
        });
    };
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < body.size(); i++) {
        if (body[i] == '{') depth++;
        if (body[i] == '}' && --depth == 0) {
            // A function's body ends its declaration; an initializer's braces do not.
            const std::string_view head = body.substr(start, i - start);
            if (head.substr(0, head.find('{')).find('(') != std::string_view::npos) start = i + 1;
        }
        if (body[i] == ';' && depth == 0) {
            take(body.substr(start, i - start));
            start = i + 1;
        }
    }
    return members;
}

struct DeclaredClass {
    std::set<std::string> bases;
    std::vector<std::string> members;
};

/// Adds the classes that the code declares with bases: the last part of each base's name, and the data members. Two
/// classes of one name in different namespaces are two declarations.
void AddDeclarations(std::string_view code, std::vector<std::pair<std::string, DeclaredClass>>& declared) {
    const auto skipBlanks = [&](size_t at) {
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) at++;
        return at;
    };
    const auto nameAt = [&](size_t at) {
        size_t end = at;
        while (end < code.size() && IsNamePart(code[end])) end++;
        return code.substr(at, end - at);
    };
    for (size_t at = 0; at < code.size(); at++) {
        if (at > 0 && IsNamePart(code[at - 1])) continue;
        const std::string_view keyword = nameAt(at);
        if (keyword != "struct" && keyword != "class") continue;
        size_t next = skipBlanks(at + keyword.size());
        const std::string_view name = nameAt(next);
        if (name.empty()) continue;
        next = skipBlanks(next + name.size());
        if (nameAt(next) == "final") next = skipBlanks(next + 5);
        if (code.substr(next, 1) != ":" || code.substr(next, 2) == "::") continue;
        const size_t open = code.find_first_of("{;", next);
        if (open == std::string_view::npos || code[open] != '{') continue;
        DeclaredClass& found = declared.emplace_back(std::string(name), DeclaredClass()).second;
        ForEachListed(code.substr(next + 1, open - next - 1), [&](std::string_view base) {
            const std::string last = LastName(base.substr(0, base.find('<')));
            if (!last.empty()) found.bases.insert(last);
        });
        size_t close = open;
        for (int depth = 0; close < code.size(); close++) {
            if (code[close] == '{') depth++;
            if (code[close] == '}' && --depth == 0) break;
        }
        found.members = DataMembers(code.substr(open + 1, close - open - 1));
    }
}

/// The analytics event base and every class in the game's sources that derives from it, directly or through another
/// one, with the data members that each declares.
std::map<std::string, std::vector<std::string>> EventClassesInTheSources() {
    std::vector<std::pair<std::string, DeclaredClass>> declared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TARNWICK_SOURCES)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        AddDeclarations(WithoutComments(text.str()), declared);
    }
    std::map<std::string, std::vector<std::string>> events;
    for (const auto& [name, found] : declared) {
        if (name == "AAnalyticsEvent") events[name] = found.members;
    }
    const auto isEvent = [&](const std::string& name) { return events.contains(name); };
    for (size_t known = 0; known != events.size();) {
        known = events.size();
        for (const auto& [name, found] : declared) {
            if (!events.contains(name) && std::ranges::any_of(found.bases, isEvent)) events[name] = found.members;
        }
    }
    return events;
}

class AnalyticsUpload : public FrameworkTest {
protected:
    static void SetUpTestSuite() { RegisterModules(); }
};

// Every kind of event that the sources declare is registered and describes each field that it declares, and reaches
// the server with each of its fields under its own name, the header's included, with the value it held and the hint of
// its type. A kind that is not registered would travel by its name alone, as would one that describes no field of its
// own; a field left out of a description would not travel, and a kind that leaves out its base goes without the header.
TEST_F(AnalyticsUpload, EveryKindOfEventCarriesEachOfItsFields) {
    const TypeInfo& base = TypeOf<AAnalyticsEvent>();
    std::vector<const TypeInfo*> kinds;
    std::map<std::string, const TypeInfo*> registered{{base.Name(), &base}};
    for (const TypeInfo* kind : RegisteredTypes(&base)) {
        registered[kind->Name()] = kind;
        if (!kind->IsAbstract() && kind != &base) kinds.push_back(kind);
    }
    const auto declared = EventClassesInTheSources();
    ASSERT_FALSE(declared.empty()) << "No analytics event found under " << TARNWICK_SOURCES;
    for (const auto& [name, members] : declared) {
        EXPECT_TRUE(registered.contains(name)) << name << " derives from AAnalyticsEvent but is not registered";
        const TypeInfo* kind = registered.contains(name) ? registered[name] : nullptr;
        for (const std::string& member : members) {
            EXPECT_TRUE(kind && kind->FindField(member)) << name << " does not describe its field " << member;
        }
    }
    for (const auto& [name, kind] : registered) {
        EXPECT_TRUE(declared.contains(name)) << name << " is registered but was not found in the sources";
    }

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
