/*
 * Holds boxed values under string keys and is built by chaining, since Create and Add both return
 * the object. Removing or reading a missing key is logged and execution goes on.
 */
#include "ui/extension/DictionaryParameters.h"

#include "framework/logging/Log.h"

namespace Quorvel {
namespace {

void LogMissing(const std::string& key) {
    Log::Error("No such key '" + key + "' exists");
}

}  // namespace

Ref<DictionaryParameters> DictionaryParameters::Create(std::string key, Boxed value) {
    return Make<DictionaryParameters>()->Add(std::move(key), std::move(value));
}

Ref<DictionaryParameters> DictionaryParameters::Add(std::string key, Boxed value) {
    internalDictionary.Add(std::move(key), std::move(value));
    return this;
}

Ref<DictionaryParameters> DictionaryParameters::Add(const std::vector<std::pair<std::string, Boxed>>& pairs) {
    // Pairs go in one by one: if the third key is already present, the first two stay added.
    for (const auto& [key, value] : pairs) Add(key, value);
    return this;
}

void DictionaryParameters::Remove(const std::string& key) {
    if (!internalDictionary.Remove(key)) LogMissing(key);
}

Boxed DictionaryParameters::Lookup(const std::string& key) const {
    if (!Has(key)) LogMissing(key);
    return internalDictionary.GetOr(key);
}

}  // namespace Quorvel
