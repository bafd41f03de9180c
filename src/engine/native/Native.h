// Native functions of a phone: sharing a file, an alert dialog with up to three buttons, and the activity's suspend,
// resume and exit notifications, which suspend and resume the running application.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/CmdResult.h"
#include "platform/services/JavaBridge.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

class IPlatformSDK : public virtual Object {
public:
    virtual void Share(const std::string& filePath, const std::string& subject, const std::string& message,
                       const std::string& contentType) = 0;
};

class NativeAndroidSDK final : public IPlatformSDK {
public:
    /// Hands the phone's utility object subject, message, path and type, in that order.
    void Share(const std::string& filePath, const std::string& subject, const std::string& message,
               const std::string& contentType) override;
    /// Made on first use.
    Ref<Platform::JavaObject> AndroidJavaObject();

private:
    Ref<Platform::JavaObject> androidJavaObject;
};

class NativeIosSDK final : public IPlatformSDK {
public:
    void Share(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

class NativeSDK final : public Object {
public:
    NativeSDK();
    void Share(const std::string& filePath, const std::string& subject, const std::string& message,
               const std::string& contentType);

private:
    Ref<IPlatformSDK> platformSDK;
};

namespace DefinitionsAndroidNativeSDK {
namespace Methods {
inline constexpr std::string_view Share = "Share";
inline constexpr std::string_view SetActivity = "SetActivity";
}  // namespace Methods
namespace Objects {
extern const std::string_view EnginePlayer;
inline constexpr std::string_view NativeSDK = "com.quorvel.Util";
extern const std::string_view CurrentActivity;
}  // namespace Objects
namespace ContentType {
inline constexpr std::string_view APPLICATION_APK = "application/vnd.android.package-archive";
inline constexpr std::string_view APPLICATION_PDF = "application/pdf";
inline constexpr std::string_view AUDIO_AAC = "audio/aac";
inline constexpr std::string_view AUDIO_MIDI = "audio/midi";
inline constexpr std::string_view AUDIO_MPEG = "audio/mpeg";
inline constexpr std::string_view AUDIO_MPEG_4 = "audio/mpeg4-generic";
inline constexpr std::string_view AUDIO_OGG = "audio/ogg";
inline constexpr std::string_view AUDIO_WAV = "audio/wav";
inline constexpr std::string_view AUDIO_X_MS_WMA = "audio/x-ms-wma";
inline constexpr std::string_view IMAGE_JPEG = "image/jpeg";
inline constexpr std::string_view IMAGE_PNG = "image/png";
inline constexpr std::string_view IMAGE_GIF = "image/gif";
inline constexpr std::string_view TEXT_HTML = "text/html";
inline constexpr std::string_view TEXT_PLAIN = "text/plain";
inline constexpr std::string_view TEXT_XML = "text/xml";
inline constexpr std::string_view VIDEO_MP4 = "video/mp4";
inline constexpr std::string_view VIDEO_X_MSVIDEO = "video/x-msvideo";
inline constexpr std::string_view VIDEO_X_MS_WMV = "video/x-ms-wmv";
}  // namespace ContentType
}  // namespace DefinitionsAndroidNativeSDK

enum class ButtonType : int32_t { Positive = 0, Neutral = 1, Negative = 2 };
ENUM_NAMES(ButtonType, Positive, Neutral, Negative);
enum class DisplayDialogError : int32_t { NotImplemented = 0, DialogError = 1 };
ENUM_NAMES(DisplayDialogError, NotImplemented, DialogError);

class NativeAlertDialog {
public:
    enum class DialogIconStatus : int32_t { No = -1, Info = 0, Alert = 1 };

    /// An empty text leaves that part out. Give at least one button, or the dialog can never be answered.
    struct DialogParams {
        std::string Title;
        std::string Message;
        DialogIconStatus IconStatus = DialogIconStatus::No;
        std::string ButtonPositiveText;
        std::string ButtonNeutralText;
        std::string ButtonNegativeText;
    };

    using Result = CmdResult<ButtonType, DisplayDialogError>;

    /// Moves to the main thread, has the phone build the dialog on its interface thread, and ends with the button
    /// pressed. One dialog at a time.
    static Task<Result> ShowNativeDialogAsync(DialogParams parameters);

    /// A button's listener: the phone calls it on its interface thread, which waits while the main thread runs
    /// `callback`.
    class NativeDialogCallback final : public Platform::JavaProxy {
    public:
        explicit NativeDialogCallback(std::function<void()> callback);
        Platform::JavaValue Invoke(const std::string& method, const std::vector<Platform::JavaValue>& args) override;

        std::function<void()> callback;
    };
};

/// The phone's "com.quorvel.AppLifecycleCallback", which the activity calls by name: OnSuspend, OnResume and OnExit
/// with a message. A suspend notice suspends the running application SuspendDelayMs later, unless a resume comes first;
/// a resume notice resumes it at once.
class AppLifecycleCallback : public Platform::JavaProxy {
public:
    static constexpr int SuspendDelayMs = 1000;

    Platform::JavaValue Invoke(const std::string& method, const std::vector<Platform::JavaValue>& args) final;
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
    virtual void OnExit(const std::string& message) = 0;

protected:
    AppLifecycleCallback();

    void SuspendApplicationLater();
    /// Cancels the suspension still pending, if any.
    void ResumeApplication();

private:
    /// Each notice starts a new one; a delayed suspension that finds it changed was overtaken by a resume.
    std::shared_ptr<std::atomic<int64_t>> generation = std::make_shared<std::atomic<int64_t>>(0);
};

class AppLifecycleManager final {
public:
    /// Registers with the phone's activity. Suspension: `suspend`, then the application 1000 ms later. Resumption:
    /// the application, then `resume` with the time spent suspended. Exit: `exit` only.
    static void Attach(std::function<void()> suspend, std::function<void(TimeSpan)> resume,
                       std::function<void(std::string)> exit);

    static constexpr int SuspendDelayMs = AppLifecycleCallback::SuspendDelayMs;

    /// What the phone's activity calls when the application is suspended, resumed or ends.
    class AndroidCallback final : public AppLifecycleCallback {
    public:
        AndroidCallback(std::function<void()> suspend, std::function<void(TimeSpan)> resume,
                        std::function<void(std::string)> exit);

        DateTime lastSuspendTime = DateTime::MinValue;
        std::function<void()> Suspend;
        std::function<void(TimeSpan)> Resume;
        std::function<void(std::string)> Exit;

    private:
        void OnSuspend() override;
        void OnResume() override;
        void OnExit(const std::string& message) override;
    };
};

}  // namespace Quorvel
