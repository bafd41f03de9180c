/*
 * Builds notifications through chained setters and keeps their extra data as a JSON value, either
 * null or an object. SetData reads that value back from its serialized text. Trouble with a single
 * key is logged and the caller goes on, while a text of the wrong shape throws.
 */
#include "services/notifications/LocalNotification.h"

#include <algorithm>
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void NotificationTemplate::Describe(TypeBuilder<NotificationTemplate> type) {
    type.Fields(FIELD(TemplateId), FIELD(Title), FIELD(Text), FIELD(SmallIcon), FIELD(LargeIcon), FIELD(BigPicture));
}

void NotificationTemplates::Describe(TypeBuilder<NotificationTemplates> type) {
    type.Base<Asset>().Fields(FIELD(templates));
}

const NotificationTemplate* NotificationTemplates::GetTemplate(std::string_view templateId) const {
    const auto found = std::ranges::find(templates, templateId, &NotificationTemplate::TemplateId);
    // Points into the list, so it is valid only while the asset and its list stay as they are. Of
    // templates with the same id the first wins.
    return found == templates.end() ? nullptr : &*found;
}

LocalNotification LocalNotification::CreateNew(std::string title, std::string text, JsonValue data) {
    LocalNotification notification;
    notification.Title = std::move(title);
    notification.Text = std::move(text);
    notification.data = std::move(data);
    return notification;
}

LocalNotification LocalNotification::CreateFromTemplate(const NotificationTemplate& source) {
    // The setters return a reference to the temporary, and the return copies it before that
    // temporary ends.
    return CreateNew(source.Title, source.Text)
        .SetSmallIcon(source.SmallIcon)
        .SetLargeIcon(source.LargeIcon)
        .SetBigPicture(source.BigPicture);
}

LocalNotification& LocalNotification::SetSmallIcon(std::string id) {
    SmallIconId = std::move(id);
    return *this;
}

LocalNotification& LocalNotification::SetLargeIcon(std::string id) {
    LargeIconId = std::move(id);
    return *this;
}

LocalNotification& LocalNotification::SetBigPicture(std::string id) {
    BigPictureId = std::move(id);
    return *this;
}

LocalNotification& LocalNotification::AppendData(const std::string& key, std::string value) {
    if (data.Find(key)) {
        Diagnostics::Error("Key " + key + " already present inside notification data");
    } else {
        data.Set(key, std::move(value));
    }
    return *this;
}

void LocalNotification::SetData(std::string_view serialized) {
    // Parsed aside and moved in last, so a text that throws leaves the former data untouched. An
    // empty text clears it.
    JsonValue parsed = serialized.empty() ? JsonValue() : JsonValue::Parse(serialized);
    if (!parsed.IsNull() && !parsed.IsObject()) throw JsonException("The data of a notification must be an object", "");
    data = std::move(parsed);
}

const JsonValue* LocalNotification::FindData(const std::string& key) const {
    // Only wholly absent data is logged; a missing key in present data quietly gives null, which
    // GetData turns into a default value.
    if (data.IsNull()) Diagnostics::Error("No data associated with notification");
    return data.Find(key);
}

void LocalNotification::ReportWrongType(const std::string& key) {
    Diagnostics::Error("Wrong type of data with key " + key + " requested!");
}

}  // namespace Quorvel
