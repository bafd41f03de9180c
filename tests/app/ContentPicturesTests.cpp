// The game draws its own pictures: no table, template, text or sprite under content/ holds an emoji where a player
// could see it. Comments may name one, to say what a drawing replaces.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <string>
#include <vector>

#include "platform/assets/Content.h"
#include "platform/assets/ContentNode.h"
#include "platform/text/ShapedText.h"

namespace Quorvel {
namespace {

/// The emoji in the text, in order; a text that is not UTF-8 counts as none, which the bake reports on its own.
std::string EmojiIn(std::string_view text) {
    std::string found;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, utf8proc_ssize_t(text.size() - at), &character);
        if (length <= 0) return {};
        if (IsEmoji(char32_t(character))) found.append(text.substr(at, size_t(length)));
        at += size_t(length);
    }
    return found;
}

/// Every key and text of a YAML document, which its comments are not.
void CollectScalars(const ContentNode& node, std::vector<ContentNode>& scalars) {
    if (node.IsScalar()) return scalars.push_back(node);
    if (node.IsList()) {
        for (const ContentNode& item : node.Items()) CollectScalars(item, scalars);
    }
    if (node.IsMap()) {
        for (const auto& [key, value] : node.Entries()) {
            CollectScalars(key, scalars);
            CollectScalars(value, scalars);
        }
    }
}

/// "file:line: the emoji in the text" for each place that holds any.
std::vector<std::string> PlacesWithEmoji(const std::string& path) {
    std::vector<std::string> places;
    if (path.ends_with(".yaml")) {
        std::vector<ContentNode> scalars;
        CollectScalars(Content::ReadFile(path), scalars);
        for (const ContentNode& scalar : scalars) {
            if (const std::string emoji = EmojiIn(scalar.Text()); !emoji.empty()) {
                places.push_back(scalar.Where() + ": " + emoji + " in \"" + scalar.Text() + "\"");
            }
        }
        return places;
    }
    // Other files have no comments.
    const std::string text = Content::ReadText(path).value_or("");
    int line = 1;
    for (size_t begin = 0; begin <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        if (const std::string emoji = EmojiIn(std::string_view(text).substr(begin, end - begin)); !emoji.empty()) {
            places.push_back("content/" + path + ":" + std::to_string(line) + ": " + emoji);
        }
        begin = end + 1;
    }
    return places;
}

TEST(ContentPictures, HoldNoEmojiOutsideComments) {
    const std::vector<std::string> files = Content::ListFiles("");
    ASSERT_GT(files.size(), 100u);
    std::vector<std::string> places;
    for (const std::string& path : files) {
        for (std::string& place : PlacesWithEmoji(path)) places.push_back(std::move(place));
    }
    std::string list;
    for (const std::string& place : places) list += "\n  " + place;
    EXPECT_TRUE(places.empty()) << places.size()
                                << " places under content/ hold an emoji; draw each as a sprite:" << list;
}

}  // namespace
}  // namespace Quorvel
