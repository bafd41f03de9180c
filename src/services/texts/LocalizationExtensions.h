// Reads a text in the player's language. Where there is no such text, or no texts at all yet, the id stands for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvel {

/// Fills the "{name}" placeholders of a text.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

/// For "{0}", "{1}" and so on: `GetText(id, Positional({name, level}))`.
TextParameters Positional(const std::vector<std::string>& values);

namespace LocalizationExtensions {
std::string ToLocalized(std::string_view textId);
std::string ToLocalized(std::string_view textId, const TextParameters& parameters);
}  // namespace LocalizationExtensions

}  // namespace Quorvel
