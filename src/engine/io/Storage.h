// The local store of named sections: one scrambled file "<name>.dat" for each, holding a UTF-8 text or raw bytes,
// in the storage's folder. Text loads and saves and removals take turns on one process-wide lock. A save writes
// beside the file and renames, so that a crash leaves the old content or the new; a load reads the whole file or
// fails.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "framework/serialization/JsonSerializer.h"
#include "runtime/Encoding.h"
#include "runtime/Json.h"
#include "runtime/Task.h"

namespace Quorvel {

class ILocalStorage : public virtual ISingleton {
public:
    virtual bool ContainsSection(const std::string& section) const = 0;
    /// A missing section reads as an empty text, and its file is made.
    virtual Task<std::string> LoadAsync(std::string section) = 0;
    virtual Task<ByteArray> LoadBytesAsync(std::string section) = 0;
    virtual Task<bool> SaveAsync(std::string section, std::string text) = 0;
    virtual Task<bool> SaveBytesAsync(std::string section, ByteArray bytes) = 0;
    /// True when a file was deleted.
    virtual Task<bool> RemoveAsync(std::string section) = 0;
    /// The sections of the current folder, listed anew on each call.
    virtual std::vector<std::string> EnumerateSections() const = 0;

    /// The section's JSON text read into a T, under the lock: the framework's JSON for a value that describes its
    /// members itself (a Ref for a class), the type's description otherwise.
    template <class T>
    Task<decltype(FromJson<T>(""))> LoadAsync(std::string section) {
        std::optional<decltype(FromJson<T>(""))> result;
        co_await LoadConverted(std::move(section),
                               [&result](const std::string& text) { result.emplace(Read<T>(text)); });
        co_return std::move(*result);
    }
    /// The value's JSON text as a text section, in the same form that LoadAsync reads.
    template <class T>
        requires(!std::is_convertible_v<T, std::string>)
    Task<bool> SaveAsync(std::string section, T value) {
        return SaveConverted(std::move(section), [value = std::move(value)] { return Write(value); });
    }

protected:
    template <class T>
    static constexpr bool DescribesItself =
        Detail::Describes<T> ||
        (IsRef<T> && requires { requires std::derived_from<typename T::ElementType, ISerializable>; });

    template <class T>
    static auto Read(const std::string& text) {
        if constexpr (DescribesItself<T> || DescribesItself<Ref<T>>) {
            using Value = decltype(FromJson<T>(""));
            return SerializerExtensions::FromJson<Value>(text);
        } else {
            return FromJson<T>(text);
        }
    }
    template <class T>
    static std::string Write(const T& value) {
        if constexpr (DescribesItself<T>) {
            return SerializerExtensions::ToJson(value);
        } else {
            return ToJson(value);
        }
    }

    /// The text load, then `convert` while the lock is still held; a conversion error fails the load.
    virtual Task<> LoadConverted(std::string section, std::function<void(const std::string&)> convert) = 0;
    /// The text save of what `convert` makes under the lock; its error fails the save.
    virtual Task<bool> SaveConverted(std::string section, std::function<std::string()> convert) = 0;
};

class IStorage : public virtual ILocalStorage {};

class Storage final : public IStorage {
public:
    static constexpr std::string_view FILE_EXTENSION = "dat";
    static constexpr int64_t KEY = 7305194628411037L;

    explicit Storage(std::string rootFolder);
    Storage(std::string rootFolder, const std::string& subfolder);

    /// Moves to root/subfolder, always from the root, making the folder if it is missing.
    void ChangeSubfolder(const std::string& name);
    const std::string& Folder() const { return persistentDataPath; }
    /// root/<section>.dat, with no escaping: a "/" in the name reaches a subfolder.
    std::string PathOf(const std::string& section) const;

    bool ContainsSection(const std::string& section) const override;
    Task<std::string> LoadAsync(std::string section) override;
    Task<ByteArray> LoadBytesAsync(std::string section) override;
    Task<bool> SaveAsync(std::string section, std::string text) override;
    /// A failure is logged and gives false.
    Task<bool> SaveBytesAsync(std::string section, ByteArray bytes) override;
    Task<bool> RemoveAsync(std::string section) override;
    std::vector<std::string> EnumerateSections() const override;
    using ILocalStorage::LoadAsync;
    using ILocalStorage::SaveAsync;

    /// The scrambling of section files; its own inverse.
    static void Scramble(std::span<uint8_t> bytes);

protected:
    Task<> LoadConverted(std::string section, std::function<void(const std::string&)> convert) override;
    Task<bool> SaveConverted(std::string section, std::function<std::string()> convert) override;

private:
    Task<std::string> LoadInternalAsync(std::string section);
    Task<bool> SaveInternalAsync(std::string section, std::string text);
    static ByteArray ReadWhole(const std::string& path);
    static void WriteWhole(const std::string& path, ByteArray bytes);

    const std::string originalPersistentDataPath;
    std::string persistentDataPath;
    std::string subfolder;
};

}  // namespace Quorvel
