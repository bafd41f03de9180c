// Reads the short lines in which shapes, bones, keys and transitions are written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {

class ContentNode;

/// A cursor over the blank-separated words of a line. Every failure is a std::invalid_argument that quotes the line.
class Words {
public:
    explicit Words(std::string_view line) : line(line), rest(line) {}

    bool AtEnd() const { return Peek().empty(); }
    std::string_view Peek() const;
    std::string_view Next();
    /// Passes over the next word if it is this one.
    bool Skip(std::string_view word);

    std::optional<float> TryNumber();
    float Number();
    Vector3 Vector();
    /// All the numbers up to the next other word.
    std::vector<float> Numbers();

    [[noreturn]] void Fail(const std::string& reason) const;

private:
    std::string_view line;
    std::string_view rest;
};

/// Lets `read` go through a line of content, and reports its failure with the file and line.
void ReadWords(const ContentNode& node, const std::function<void(Words&)>& read);
/// The same for each line of a list, or for a single line.
void ReadLines(const ContentNode& node, const std::function<void(Words&)>& read);

}  // namespace Quorvel
