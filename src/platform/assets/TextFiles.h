// The texts under content/texts/<language>/, as authored: any number of files of `key: text`, in which a nested map
// adds its key and a '/' in front of those inside it. The game gets them through its language table.
#pragma once

#include "platform/assets/ContentNode.h"
#include "runtime/OrderedMap.h"

namespace Quorvel::TextFiles {

/// The language that fills the gaps of the others.
inline constexpr std::string_view BaseLanguage = "en";

std::vector<std::string> Languages();
/// Only what the language's own files hold. Fails on a key that is written twice.
const OrderedMap<std::string, ContentNode>& Of(const std::string& language);
/// The map that `!texts ar` stands for: every text of the base language, replaced where it is translated.
/// `!texts ar UI/Loading Errors` keeps only the keys that begin so.
ContentNode Select(const ContentNode& request);

}  // namespace Quorvel::TextFiles
