#include "framework/serialization/JsonSerializer.h"

#include "framework/texts/TextBuilder.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

class Indenter {
public:
    Indenter(TextBuilder& builder, bool html, bool tabs) : builder(builder), html(html), tabs(tabs) {}

    void Indent(int level) {
        if (level <= 0) return;
        if (tabs) {
            builder.Append('\t', level);
        } else {
            builder.Append(' ', 4 * level);
        }
    }

    void Line(int level) {
        builder.Append('\n', 1);
        Indent(level);
    }

    /// Copies the code point at `position`, as "&#" and its code in HTML mode when it is beyond 128.
    void Copy(std::string_view json, size_t& position, bool inString) {
        const size_t start = position;
        const char32_t code = Text::NextCodePoint(json, position);
        if (html && (code > 128 || (inString && (code == '<' || code == '>')))) {
            builder.Append("&#").Append(std::to_string(static_cast<uint32_t>(code)));
            return;
        }
        builder.Append(json.substr(start, position - start));
    }

    TextBuilder& builder;
    bool html;
    bool tabs;
};

void Indent(std::string_view json, TextBuilder& builder, bool html, bool tabs, bool keepStrings) {
    Indenter out(builder, html, tabs);
    int level = 0;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        const char previous = i > 0 ? json[i - 1] : '\0';
        const char next = i + 1 < json.size() ? json[i + 1] : '\0';
        if (c == '{' || c == '[') {
            if (i == 0) {
                out.Indent(level);
            } else if (previous != ',' && previous != '{' && previous != '[') {
                out.Line(level);
            }
            builder.Append(c, 1);
            out.Line(++level);
            ++i;
        } else if (c == '}' || c == ']') {
            --level;
            if (previous != ',') {
                builder.Append('\n', 1);
                out.Indent(level);
            }
            builder.Append(c, 1);
            if (next != ',' && next != ']' && next != '}') {
                builder.Append('\n', 1);
                out.Indent(level);
            }
            ++i;
        } else if (c == ',') {
            builder.Append(c, 1);
            out.Line(level);
            ++i;
        } else if (c == '"') {
            builder.Append(c, 1);
            ++i;
            while (i < json.size()) {
                if (!keepStrings && json.compare(i, 4, "\\r\\n") == 0) {
                    builder.Append('\n', 1).Append(' ', 4 * level + 2);
                    i += 4;
                    continue;
                }
                if (!keepStrings && json.compare(i, 2, "\\n") == 0) {
                    builder.Append('\n', 1).Append(' ', 4 * level + 2);
                    i += 2;
                    continue;
                }
                if (json[i] == '\\' && i + 1 < json.size()) {
                    builder.Append(json.substr(i, 2));
                    i += 2;
                    continue;
                }
                const bool closes = json[i] == '"' || i + 1 == json.size();
                out.Copy(json, i, true);
                if (closes) break;
            }
        } else {
            out.Copy(json, i, false);
        }
    }
}

std::string IndentWhole(std::string_view json, bool html, bool tabs, bool keepStrings) {
    if (json.empty()) return {};
    const Ref<TextBuilder> builder = TextBuilder::Get();
    try {
        Indent(json, *builder, html, tabs, keepStrings);
    } catch (...) {
        builder->Dispose();
        throw;
    }
    std::string text = builder->ToString();
    builder->Dispose();
    return text;
}

}  // namespace

Ref<Object> JsonSerializer::Deserialize(std::string_view text, const TypeInfo& type, int32_t version,
                                        const SerializationOptions* options) {
    Serializer serializer;
    return serializer.Deserialize(text, type, version, Resolve(options));
}

TextBuilder& SerializerExtensions::Format(std::string_view json, TextBuilder& builder, bool html, bool tabs) {
    Indent(json, builder, html, tabs, false);
    return builder;
}

std::string SerializerExtensions::FormatJson(std::string_view json, bool html, bool tabs) {
    return IndentWhole(json, html, tabs, false);
}

std::string SerializerExtensions::IndentJson(std::string_view json) {
    return IndentWhole(json, false, false, true);
}

}  // namespace Quorvel
