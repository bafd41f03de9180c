// Small engine-side helpers: the deep-link receiver's base, transition parameters, screenshots, the input switch,
// the settings base and text helpers for console lines.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/behaviour/BaseBehaviour.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Boxed.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class TextBuilder;

class IEngineDeeplinkManager : public virtual ISingleton {
public:
    virtual std::string DeeplinkURL() const = 0;
    virtual const std::map<std::string, Boxed>& DeeplinkPrams() const = 0;
    virtual void DeeplinkActivated(const std::string& url) = 0;
};

/// Records the link that the program was started or reopened with and hands it to the derived class.
class BaseEngineDeeplinkManager : public BaseBehaviour, public IEngineDeeplinkManager {
public:
    std::string DeeplinkURL() const override { return deeplinkURL; }
    const std::map<std::string, Boxed>& DeeplinkPrams() const override { return deeplinkPrams; }
    /// Stores the link and calls OnDeeplinkActivated; its error is logged.
    void DeeplinkActivated(const std::string& url) override;

protected:
    void OnAwake() override;
    void OnDestroyObject() override;
    /// The launch link, if there is one.
    virtual void SetupAbsoluteURL();
    virtual void OnDeeplinkActivated(const std::string& url) = 0;

private:
    std::string deeplinkURL;
    std::map<std::string, Boxed> deeplinkPrams;
};

/// Parameters of a screen transition, with tolerant getters.
class TransitionParams final : public BaseParameters<std::string, Boxed>, public Object {
public:
    /// Throws the duplicate-key error for a key that is there.
    TransitionParams& Set(const std::string& key, Boxed value);
    Boxed GetObject(const std::string& key) const { return Get(key); }
    /// The value when it is exactly a T; the empty value when absent; InvalidCastException otherwise.
    template <class T>
    T Get(const std::string& key) const {
        const Boxed value = Get(key);
        if (value.IsNull()) return T{};
        const T* typed = value.TryGet<T>();
        if (!typed) ThrowNotA(typeid(T));
        return *typed;
    }
    template <class T>
    T Get(const std::string& key, T defaultValue) const {
        return Contains(key) ? Get<T>(key) : defaultValue;
    }
    using BaseParameters::Get;

    /// A boolean, a number (not 0 is true) or a text "true" or "false"; unparsable text throws the format error.
    bool GetBool(const std::string& key, bool defaultValue) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    int64_t GetLong(const std::string& key, int64_t defaultValue) const;

private:
    [[noreturn]] static void ThrowNotA(const std::type_info& type);
};

/// Captures the screen to a file when asked, or when the flag is raised.
class ScreenshotManager : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ScreenshotManager> type);

    /// Empty parts take the defaults: the data folder, "screenshot", and with the postfix on and empty, the time since
    /// start in seconds. Returns the file's path.
    std::string Make(const std::string& fileName, const std::string& filePath, bool enablePostfix,
                     const std::string& postfix);
    /// The path that Make would write.
    std::string BuildPath(const std::string& fileName, const std::string& filePath, bool enablePostfix,
                          const std::string& postfix) const;

    bool makeScreenshot = false;
    std::string defaultFileName = "screenshot";
    std::string defaultFileType = ".png";

protected:
    void OnUpdate() override;
};

/// The same, with its path and postfix set in the editor.
class ScreenshotManagerEditor final : public ScreenshotManager {
public:
    static void Describe(TypeBuilder<ScreenshotManagerEditor> type);

    std::string defaultFilePath;
    bool enablePostfix = true;

protected:
    void OnUpdate() override;
};

/// Writes a captured frame to a file; the window sets it. Without one, a screenshot fails with a warning.
using ScreenCapture = std::function<bool(const std::string& path)>;
void SetScreenCapture(ScreenCapture capture);

class IInputController : public virtual ISingleton {
public:
    virtual bool IsEnable() const = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
};

class InputController final : public IInputController {
public:
    bool IsEnable() const override { return isEnable; }
    void Pause() override { isEnable = false; }
    void Continue() override { isEnable = true; }

private:
    bool isEnable = true;
};

/// The base of settings records.
class BaseSettings : public virtual Object {
protected:
    BaseSettings() = default;
};

namespace EngineText {

/// "<color=c>text</color>", with "<b>" inside when bold; the text unchanged when either is empty.
std::string Color(std::string_view text, std::string_view color, bool bold = false);
/// Local time as "hh:mm:ss.ffff", the milliseconds in four digits.
std::string Format(DateTime time);
/// Appends with every brace doubled, whatever the flags say.
void AppendAndReplaceBrackets(TextBuilder& builder, std::string_view text, bool doubleBrackets, bool eraseNewlines);
/// The same, with every line feed and carriage return written as a blank.
void AppendAndReplaceBracketsAndNewlines(TextBuilder& builder, std::string_view text);
bool ContainsNewline(std::string_view text);

}  // namespace EngineText
}  // namespace Quorvel
