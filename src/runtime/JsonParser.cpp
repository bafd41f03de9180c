// The only file of the runtime that sees the JSON library, whose parser uses no recursion.
#include <nlohmann/json.hpp>

#include "runtime/JsonValue.h"

namespace Quorvel {
namespace {

/// Builds the tree from the parser's events, whose names the library fixes.
class TreeBuilder {
public:
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(int64_t value) { return Put(value); }
    bool number_unsigned(uint64_t value) { return Put(value); }
    bool number_float(double value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(value); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(size_t) { return Open(JsonValue::NewObject()); }
    bool start_array(size_t) { return Open(JsonValue::NewArray()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        open.back().AsObject().push_back({name, {}});
        return true;
    }

    bool parse_error(size_t, const std::string&, const std::exception& error) {
        // The library's message opens with an id in brackets and may end with the input, which can hold a secret.
        std::string_view message = error.what();
        message = message.substr(0, message.find("; last read"));
        message.remove_prefix(message.find("] ") + 2);
        throw JsonException("Malformed JSON: " + std::string(message.substr(0, 200)) + ".", Path());
    }

    JsonValue Root;

private:
    bool Put(JsonValue value) {
        if (open.empty()) {
            Root = std::move(value);
        } else if (open.back().IsArray()) {
            open.back().AsArray().push_back(std::move(value));
        } else {
            open.back().AsObject().back().Value = std::move(value);
        }
        return true;
    }

    bool Open(JsonValue container) {
        if (open.size() >= JsonValue::MaxDepth) throw JsonException("The JSON is nested too deeply.", Path());
        open.push_back(std::move(container));
        return true;
    }

    bool Close() {
        JsonValue container = std::move(open.back());
        open.pop_back();
        return Put(std::move(container));
    }

    std::string Path() const {
        std::string path;
        for (const JsonValue& container : open) {
            if (container.IsArray()) {
                path += "[" + std::to_string(container.AsArray().size()) + "]";
            } else if (!container.AsObject().empty()) {
                path += (path.empty() ? "" : ".") + container.AsObject().back().Key;
            }
        }
        return path;
    }

    std::vector<JsonValue> open;
};

}  // namespace

JsonValue JsonValue::Parse(std::string_view text) {
    // The parser takes a NUL for the end of the text and would leave whatever follows it unread. JSON has no place for
    // one: outside a string it is no token, and inside one it must be escaped.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonException("Malformed JSON: a NUL byte at offset " + std::to_string(nul) + ".", "");
    TreeBuilder builder;
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                              /*ignore_comments=*/true);
    return std::move(builder.Root);
}

}  // namespace Quorvel
