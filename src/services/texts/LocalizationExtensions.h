// Reads a text in the player's language. Where there is no such text, or no texts at all yet, the id stands for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvel {

/// Fills the "{name}" placeholders of a text.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

namespace LocalizationExtensions {
std::string ToLocalized(std::string_view textId);
std::string ToLocalized(std::string_view textId, const TextParameters& parameters);
}  // namespace LocalizationExtensions

}  // namespace Quorvel
