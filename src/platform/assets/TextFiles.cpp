/*
 * Reads a language's text files into one flat map of keys and texts, which is kept until content
 * is forgotten. Select picks from it by the start of the key: it walks the base language and takes
 * the requested language's text where there is one.
 */
#include "platform/assets/TextFiles.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/assets/Content.h"

namespace Quorvel::TextFiles {
namespace {

using Texts = OrderedMap<std::string, ContentNode>;

std::map<std::string, Texts>& loaded = *new std::map<std::string, Texts>;

// `Menu: {Start: Go}` gives the key "Menu/Start". All files of a language fill the same `texts`,
// so a key repeated in another file fails too.
void Collect(const ContentNode& map, const std::string& prefix, Texts& texts) {
    for (const auto& [name, value] : map.Entries()) {
        const std::string key = prefix + name.Text();
        if (value.IsMap()) {
            // `Key: {count}` is a map to YAML.
            if (value.Entries().size() == 1 && value.Entries()[0].second.IsNull())
                value.Fail("put this text in quotes");
            Collect(value, key + "/", texts);
        } else if (!texts.TryAdd(key, value.WithText(value.Text()))) {
            name.Fail("the text \"" + key + "\" is also at " + texts.at(key).Where());
        }
    }
}

}  // namespace

std::vector<std::string> Languages() {
    OrderedSet<std::string> languages;
    // The second part of the path is the language: "en" in "texts/en/menu.yaml".
    for (const std::filesystem::path file : Content::ListFiles("texts")) languages.Add(*std::next(file.begin()));
    return languages.ToVector();
}

const Texts& Of(const std::string& language) {
    if (const auto known = loaded.find(language); known != loaded.end()) return known->second;
    Content::SetForgetHook("texts", [] { loaded.clear(); });
    Texts texts;
    for (const std::string& path : Content::ListFiles("texts/" + language)) Collect(Content::ReadFile(path), "", texts);
    return loaded[language] = std::move(texts);
}

// The first word is the language and the others are prefixes: "en Menu/ Shop/" takes the keys that
// start with either, and "en" alone takes all.
ContentNode Select(const ContentNode& request) {
    std::istringstream words(request.Text());
    std::string language;
    words >> language;
    const std::vector<std::string> prefixes(std::istream_iterator<std::string>(words), {});

    // Stays valid while the base language is loaded below, as a std::map does not move its
    // elements.
    const Texts& own = Of(language);
    std::vector<ContentNode::Entry> entries;
    // Keys that only the requested language has are left out.
    for (const auto& [key, text] : Of(std::string(BaseLanguage))) {
        const auto begins = [&](const std::string& prefix) { return key.starts_with(prefix); };
        if (prefixes.empty() || std::ranges::any_of(prefixes, begins))
            entries.emplace_back(text.WithText(key), own.GetOr(key, text));
    }
    return request.WithEntries(std::move(entries));
}

}  // namespace Quorvel::TextFiles
