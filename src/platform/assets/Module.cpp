/*
 * Teaches the content reader the short forms of the platform's basic types, such as vectors,
 * colours, curves and time spans, and sets up text assets and layers. RegisterAssets is the way
 * in: it registers types and converters, then the source of text assets and the set of hash
 * tables, and finally defines the layers, which must exist before a layer mask can be read.
 * Several converters handle a short form themselves and pass the rest to ReadContentFields, which
 * does not call the converter again.
 */
#include "platform/assets/Module.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/Tables.h"
#include "platform/math/Curve.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Layers.h"
#include "runtime/DateTime.h"
#include "runtime/JsonValue.h"

namespace Quorvel {
namespace {

constexpr std::string_view FileFolder = "files";

// "files/books/intro.txt" becomes "books/intro". The path must begin with the folder and a slash,
// as that many characters are cut off unchecked.
std::string FileKey(const std::string& path) {
    return std::filesystem::path(path.substr(FileFolder.size() + 1)).replace_extension().generic_string();
}

// A text from the tables wins over a file. Among files that differ only in their extension, and so
// share a key, the first one listed is used.
Ref<Asset> ProvideText(const std::string& key) {
    auto text = Tables::TextOf(key);
    for (const std::string& path : Content::ListFiles(FileFolder)) {
        if (!text && FileKey(path) == key) text = Content::ReadText(path);
    }
    if (!text) return nullptr;
    const auto asset = Make<TextAsset>();
    asset->Text = std::move(*text);
    return asset;
}

/// One number fills every axis.
template <class Vector>
void ReadVector(const ContentNode& node, Vector& vector) {
    // For a Vector3, 2 is read as `[2, 2, 2]`, and the copies keep the place of the number for
    // messages.
    const size_t axes = TypeOf<Vector>().Fields().size();
    ReadContentFields(node.IsScalar() ? node.WithItems(std::vector(axes, node)) : node, TypeOf<Vector>(), &vector);
}

void ReadRotation(const ContentNode& node, Quaternion& rotation) {
    // Without this check ReadVector would accept one number and turn by the same angle about all
    // three axes.
    if (node.IsScalar()) node.Fail("expected three angles");
    rotation = Quaternion::Euler(ReadContent<Vector3>(node));
}

/// A code or a name of content/colors.yaml, with an optional alpha after a slash: "gold/0.5".
void ReadColor(const ContentNode& node, Color& color) {
    if (!node.IsScalar()) return ReadContentFields(node, TypeOf<Color>(), &color);
    const size_t slash = node.Text().find('/');
    std::string code = node.Text().substr(0, slash);
    const ContentNode palette = Content::ReadFile("colors.yaml");
    if (const ContentNode* named = palette.Find(code)) code = named->Text();
    auto parsed = Color::Parse(code);
    // An unquoted # after a space starts a comment in YAML, so a code may be written without it.
    if (!parsed) parsed = Color::Parse("#" + code);
    if (!parsed) node.Fail("\"" + code + "\" is no colour");
    // "gold/0.5" has its slash at 4, which gives the code "gold" and the alpha 0.5. WithText keeps
    // the place, so a bad alpha is reported at the right line.
    color = slash == std::string::npos ? *parsed
                                       : parsed->WithAlpha(node.WithText(node.Text().substr(slash + 1)).AsFloat());
}

/// `{time: value, ...}`, a list of values spread evenly over 0..1, or one constant.
template <class Key>
std::vector<Key> ReadKeys(const ContentNode& node) {
    std::vector<Key> keys;
    const auto add = [&](float time, const ContentNode& value) {
        // Equal times pass, so two keys may share a moment.
        if (!keys.empty() && time < keys.back().Time) value.Fail("the times must ascend");
        keys.push_back({time, ReadContent<decltype(Key::Value)>(value)});
    };
    if (node.IsScalar()) add(0, node);
    if (node.IsMap()) {
        for (const auto& [time, value] : node.Entries()) add(time.AsFloat(), value);
    }
    if (node.IsList()) {
        // Three values get the times 0, 0.5 and 1, as the number of keys so far serves as the
        // index. The lower limit of 1 avoids dividing by zero for a single value, which gets time
        // 0.
        const float last = std::max(1.0f, static_cast<float>(node.Items().size()) - 1);
        for (const ContentNode& value : node.Items()) add(static_cast<float>(keys.size()) / last, value);
    }
    return keys;
}

void ReadCurve(const ContentNode& node, Curve& curve) {
    curve.Keys = ReadKeys<Curve::Key>(node.WithTag(""));
    if (!node.Tag().empty() && node.Tag() != "smooth") node.Fail("a curve is straight, or !smooth");
    node.Tag().empty() ? curve.Straighten() : curve.Smooth();
}

void ReadLayerMask(const ContentNode& node, LayerMask& mask) {
    mask = {};
    for (const ContentNode& name : node.IsList() ? node.Items() : std::vector{node}) {
        // A negative result means not found, so a layer that is really called "all" comes before
        // the word for all layers.
        const int layer = Layers::Find(name.Text());
        if (layer < 0 && name.Text() != "all") name.Fail("\"" + name.Text() + "\" is not in layers.yaml");
        mask = mask | (layer < 0 ? LayerMask::All() : LayerMask::Of(layer));
    }
}

/// "Target.Message" or "Target.Message(argument)"; without a target, the object itself.
void ReadAction(const ContentNode& node, BoundAction& action) {
    if (!node.IsScalar()) return ReadContentFields(node, TypeOf<BoundAction>(), &action);
    const Heading call = Heading::Parse(node.Text());
    // The last dot divides, so "House.Door.Open" sends Open to "House.Door". Without a dot the
    // target is "." and npos + 1 wraps to 0, which makes the whole name the message.
    const size_t dot = call.Name.rfind('.');
    ReadContentInto(node.WithText(dot == std::string::npos ? "." : call.Name.substr(0, dot)), action.Target);
    action.Message = call.Name.substr(dot + 1);
    action.Argument = call.Base;
}

/// Seconds, a number with a unit ("90s", "5m", "1.5h", "7d"), or the form that JSON uses.
void ReadTimeSpan(const ContentNode& node, TimeSpan& span) {
    std::string text = node.Text();
    if (text.find(':') != text.npos) {
        span = TimeSpan::Parse(text);
        return;
    }
    constexpr std::pair<char, double> Units[] = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    double unitSeconds = 1;
    // "1.5h" becomes 1.5 * 3600 = 5400 seconds, and a bare "90" stays 90. The test looks at the
    // node's text, not the shortened copy, so no second unit can be cut off.
    for (const auto& [letter, seconds] : Units) {
        if (!node.Text().ends_with(letter)) continue;
        text.pop_back();
        unitSeconds = seconds;
    }
    span = TimeSpan::FromSeconds(node.WithText(text).AsDouble() * unitSeconds);
}

JsonValue ToJsonTree(const ContentNode& node) {
    if (node.IsNull()) return {};
    if (node.IsScalar()) {
        // Numbers and true or false are valid JSON and keep their type; a plain word is not, and
        // becomes a string.
        try {
            return JsonValue::Parse(node.Text());
        } catch (const JsonException&) {
            return node.Text();
        }
    }
    JsonValue json = node.IsMap() ? JsonValue::NewObject() : JsonValue::NewArray();
    if (node.IsMap()) {
        for (const auto& [key, value] : node.Entries()) json.Set(key.Text(), ToJsonTree(value));
    } else {
        for (const ContentNode& item : node.Items()) json.Add(ToJsonTree(item));
    }
    return json;
}

void RegisterConverters() {
    SetContentConverter<Vector2>(ReadVector<Vector2>);
    SetContentConverter<Vector3>(ReadVector<Vector3>);
    SetContentConverter<Vector4>(ReadVector<Vector4>);
    SetContentConverter<Vector2Int>(ReadVector<Vector2Int>);
    SetContentConverter<Quaternion>(ReadRotation);
    SetContentConverter<Color>(ReadColor);
    SetContentConverter<Curve>(ReadCurve);
    SetContentConverter<Gradient>(
        [](const ContentNode& node, Gradient& gradient) { gradient.Keys = ReadKeys<Gradient::Key>(node); });
    SetContentConverter<LayerMask>(ReadLayerMask);
    SetContentConverter<BoundAction>(ReadAction);
    SetContentConverter<TimeSpan>(ReadTimeSpan);
    SetContentConverter<JsonValue>([](const ContentNode& node, JsonValue& json) { json = ToJsonTree(node); });
}

}  // namespace

std::vector<std::string> Assets::FileKeys() {
    auto keys = Content::ListFiles(FileFolder);
    std::ranges::transform(keys, keys.begin(), FileKey);
    return keys;
}

void RegisterAssets() {
    RegisterTypes<Transform, TextAsset>();
    RegisterConverters();
    Assets::AddSource<TextAsset>({.Provide = ProvideText});
    // The baked hashes table and those of the data variants beside it, "Hashes_<variant>".
    Assets::DefineSet(std::string(Tables::HashesSetKey), [] {
        std::vector<std::string> keys{std::string(Tables::HashesKey)};
        for (std::string& key : Assets::Keys<TextAsset>()) {
            // The underscore keeps out keys that merely begin with the same letters.
            if (key.starts_with(std::string(Tables::HashesKey) + "_")) keys.push_back(std::move(key));
        }
        return keys;
    });
    // Held in a variable because Items returns a reference into the node's data, which has to last
    // through the loop.
    const ContentNode layers = Content::ReadFile("layers.yaml");
    for (const ContentNode& name : layers.Items()) Layers::Define(name.Text());
}

}  // namespace Quorvel
