// A notification that the device shows while the game is away, and the templates it can be made from.
#pragma once

#include <optional>
#include "platform/assets/Asset.h"
#include "runtime/Json.h"
#include "runtime/JsonValue.h"

namespace Quorvel {

struct NotificationTemplate {
    static void Describe(TypeBuilder<NotificationTemplate> type);

    std::string TemplateId;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    std::string BigPicture;
};

class NotificationTemplates final : public Asset {
public:
    static void Describe(TypeBuilder<NotificationTemplates> type);

    /// Null when there is none.
    const NotificationTemplate* GetTemplate(std::string_view templateId) const;

private:
    std::vector<NotificationTemplate> templates;
};

class LocalNotification {
public:
    /// `data` is a JSON object, or null.
    static LocalNotification CreateNew(std::string title, std::string text, JsonValue data = {});
    static LocalNotification CreateFromTemplate(const NotificationTemplate& source);

    LocalNotification& SetSmallIcon(std::string id);
    LocalNotification& SetLargeIcon(std::string id);
    LocalNotification& SetBigPicture(std::string id);

    /// A key that is present already is logged and keeps its value.
    LocalNotification& AppendData(const std::string& key, std::string value);
    /// The default value for a missing key, or, with an error in the log, for a value of another type.
    template <class T>
    T GetData(const std::string& key) const {
        const JsonValue* value = FindData(key);
        try {
            return value ? FromJsonValue<T>(*value) : T{};
        } catch (const JsonException&) {
            ReportWrongType(key);
            return T{};
        }
    }
    const JsonValue& Data() const { return data; }
    /// Empty without data.
    std::string GetSerializedData() const { return data.IsNull() ? "" : data.ToString(); }
    /// Throws JsonException for a text that is neither empty nor a JSON object.
    void SetData(std::string_view serialized);

    std::string Title;
    std::string Text;
    std::string SmallIconId;
    std::string LargeIconId;
    std::string BigPictureId;

private:
    const JsonValue* FindData(const std::string& key) const;
    static void ReportWrongType(const std::string& key);

    JsonValue data;
};

}  // namespace Quorvel
