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
    // A JSON file is a YAML document too, read so that its escaped characters count as what they stand for.
    if (path.ends_with(".yaml") || path.ends_with(".json")) {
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

// Every form of emoji is found where a player could see it, in a key or a value however it is quoted or escaped, and
// none in a comment.
TEST(ContentPictures, FindEveryFormOfEmojiOutsideComments) {
    const struct {
        std::string_view Text;
        std::vector<std::string> Places;
    } cases[] = {
        {"Icon: \"\u26A1\"  # a bolt\nName: Bone Spear # \U0001F9B4\n# \U0001F480 in a comment\n", {":1: \u26A1"}},
        {"Name: \"Bone # \U0001F9B4\"\nTitle: 'Gift # \U0001F381' # \u2B50\n", {":1: \U0001F9B4", ":2: \U0001F381"}},
        {"Flag: \U0001F1EB\U0001F1F7\nKey: \"1\uFE0F\u20E3\"\nSkull: \u2620\uFE0F\nMage: "
         "\U0001F9D9\u200D\u2642\uFE0F\n",
         {":1: \U0001F1EB\U0001F1F7", ":2: \uFE0F\u20E3", ":3: \u2620\uFE0F", ":4: \U0001F9D9\u2642\uFE0F"}},
        {"Watch: \u231A\nStar: \u2B50\nMelt: \U0001FAE0\nTone: \U0001F3FD\nEscaped: \"\\U0001F480\"\n",
         {":1: \u231A", ":2: \u2B50", ":3: \U0001FAE0", ":4: \U0001F3FD", ":5: \U0001F480"}},
        {"\U0001F381: Gift\nText: |\n  A line\n  Then a gift \U0001F381 # not a comment\n",
         {":1: \U0001F381", ":2: \U0001F381"}},
        {"Plain: \"A \u2192 B \u2022 \u2713 \u00A9 \u2122 \u00AB\u00BB \u2014 <sprite=Coin> #1\"\n", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Content::AddFile("texts/probe.yaml", std::string(text));
        std::vector<std::string> places = PlacesWithEmoji("texts/probe.yaml");
        Content::RemoveAddedFiles();
        ASSERT_EQ(places.size(), expected.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_TRUE(places[i].starts_with("content/texts/probe.yaml" + expected[i])) << places[i];
        }
    }
    Content::AddFile("files/probe.json", "{\n  \"Label\": \"Go\",\n  \"Icon\": \"Zap \\u26A1\"\n}\n");
    const std::vector<std::string> places = PlacesWithEmoji("files/probe.json");
    Content::RemoveAddedFiles();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(places[0].starts_with("content/files/probe.json:3: \u26A1")) << places[0];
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
