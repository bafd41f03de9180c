/*
 * Walks along a line of text and hands out its words as text, numbers or vectors. `rest` loses its
 * front as words are taken, while `line` stays whole for error messages; both are views, so the
 * text must outlive the cursor. ReadWords catches what Fail throws and passes the message to the
 * content node.
 */
#include "platform/render/model/Words.h"

#include <charconv>
#include <stdexcept>

#include "platform/assets/ContentNode.h"

namespace Quorvel {

std::string_view Words::Peek() const {
    const size_t start = rest.find_first_not_of(' ');
    if (start == rest.npos) return {};
    // For the last word, find returns npos, and substr cuts the oversized length down to what is
    // left.
    return rest.substr(start, rest.find(' ', start) - start);
}

std::string_view Words::Next() {
    const std::string_view word = Peek();
    if (word.empty()) Fail("the line ends too early");
    // The word points into `rest`, so the difference also covers leading blanks: "  ab c" loses
    // four characters.
    rest.remove_prefix(word.data() + word.size() - rest.data());
    return word;
}

bool Words::Skip(std::string_view word) {
    if (Peek() != word) return false;
    Next();
    return true;
}

std::optional<float> Words::TryNumber() {
    const std::string_view word = Peek();
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a finite number, so "3x" and "inf" are refused, and the cursor then
    // stays where it was.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    Next();
    return value;
}

float Words::Number() {
    if (const auto value = TryNumber()) return *value;
    Fail(AtEnd() ? "a number is missing at the end" : "'" + std::string(Peek()) + "' is not a number");
}

Vector3 Words::Vector() {
    return {Number(), Number(), Number()};
}

std::vector<float> Words::Numbers() {
    std::vector<float> values;
    while (const auto value = TryNumber()) values.push_back(*value);
    return values;
}

void Words::Fail(const std::string& reason) const {
    throw std::invalid_argument(reason + " in \"" + std::string(line) + "\"");
}

void ReadWords(const ContentNode& node, const std::function<void(Words&)>& read) {
    try {
        Words words(node.Text());
        read(words);
    } catch (const std::invalid_argument& error) {
        node.Fail(error.what());
    }
}

void ReadLines(const ContentNode& node, const std::function<void(Words&)>& read) {
    if (node.IsScalar()) return ReadWords(node, read);
    for (const ContentNode& line : node.Items()) ReadWords(line, read);
}

}  // namespace Quorvel
