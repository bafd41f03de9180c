// One list of serializable items kept as one JSON file in the data folder, with the version it was written with and
// a free table beside it. Each write replaces the whole file; reading and writing never fail, they log and answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/io/FileSystem.h"
#include "framework/logging/Log.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/serialization/Serializable.h"

namespace Quorvel {

class PersistHelper {
public:
    /// What the file holds.
    template <class T>
    class Entry : public Serializable {
    public:
        Entry() = default;
        Entry(int32_t version, Ref<CustomTable> profile, std::vector<T> items)
            : Version(version), Profile(std::move(profile)), Items(std::move(items)) {}

        /// A file read with a version of 1 or more is read with the version it was written with, from here on.
        void OnSerialize(Serializer& serializer) override {
            serializer.Int32("version", Version);
            if (!serializer.IsWriting() && serializer.Version() >= 1) serializer.SetVersion(Version);
            serializer.Dictionary("profile", Profile);
            serializer.ListEntity("items", Items);
        }

        int32_t Version = 0;
        Ref<CustomTable> Profile;
        std::vector<T> Items;
    };

    /// An empty list when there is no file, none when it cannot be read. Done before it returns.
    template <class T>
    static Task<std::optional<std::vector<T>>> ReadListAsync(const std::string& name, int32_t version,
                                                             Ref<CustomTable>& profile) {
        profile = nullptr;
        std::string path;
        try {
            path = DirectoryHelper::GetData(name + ".jso");
            if (!FileHelper::Exists(path)) return TaskFromResult(std::optional(std::vector<T>()));
            const auto read = FileHelper::ReadStringAsync(path);
            const std::string text = read.Result().value_or("");
            const auto entry = Make<Entry<T>>();
            ReadEntry(*entry, Text::WithoutByteOrderMark(text), version);
            profile = entry->Profile;
            return TaskFromResult(std::optional(std::move(entry->Items)));
        } catch (const std::exception& error) {
            Log::Error(error, "File: '" + path + "'", {}, {}, LogSite::Current("ReadListAsync"));
            return TaskFromResult(std::optional<std::vector<T>>());
        }
    }

    /// The first item, or T's default for none or an empty list.
    template <class T>
    static Task<T> ReadAsync(const std::string& name, int32_t version, Ref<CustomTable>& profile) {
        const auto items = ReadListAsync<T>(name, version, profile).Result();
        return TaskFromResult(items && !items->empty() ? std::move(items->front()) : T{});
    }

    /// Fills the entry from a file's text, which is one JSON object and nothing more: an empty text, null, any other
    /// value, or text after the object is the invalid-data error, since a damaged file must not read as an empty list.
    static void ReadEntry(Serializable& entry, std::string_view text, int32_t version);

    /// True when written. With `alignment` the text is indented, its strings left as they are.
    template <class T>
    static Task<bool> WriteListAsync(std::string name, std::vector<T> items, int32_t version, bool alignment = true,
                                     Ref<CustomTable> profile = nullptr) {
        try {
            const std::string path = DirectoryHelper::GetData(name + ".jso", true);
            const auto entry = Make<Entry<T>>(version, std::move(profile), std::move(items));
            std::string text = JsonSerializer::Serialize(entry, version);
            if (alignment) text = SerializerExtensions::IndentJson(text);
            co_await FileHelper::WriteStringAsync(path, std::move(text), true);
            co_return true;
        } catch (const std::exception& error) {
            Log::Error(error, {}, {}, {}, LogSite::Current("WriteListAsync"));
            co_return false;
        }
    }

    template <class T>
    static Task<bool> WriteAsync(std::string name, T item, int32_t version, bool alignment = false,
                                 Ref<CustomTable> profile = nullptr) {
        std::vector<T> items;
        items.push_back(std::move(item));
        return WriteListAsync(std::move(name), std::move(items), version, alignment, std::move(profile));
    }
};

}  // namespace Quorvel
