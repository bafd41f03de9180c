// What a server action answers: whether it failed, and the side effects that the client's caches must hear of.
#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "communication/Fwd.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// A side effect of an action. Its class must be registered, since it travels under its name.
class IContextData : public virtual Object {};

/// Base of every response.
struct Result : virtual Object {
    /// Converts to a failed result of any class: `return Result::Failure("Stage is locked");`
    class Failure {
    public:
        explicit Failure(std::string error) : error(std::move(error)) {}

        template <std::derived_from<Result> T>
        operator Ref<T>() const {
            const Ref<T> result = Make<T>();
            result->Error = error;
            return result;
        }

    private:
        std::string error;
    };

    Result() = default;
    explicit Result(std::string error) : Error(std::move(error)) {}

    /// A blank text is no error.
    bool HasError() const;
    void AddContextData(Ref<IContextData> item) { ContextData.push_back(std::move(item)); }
    void AddContextData(const std::vector<Ref<IContextData>>& items);

    std::vector<Ref<IContextData>> ContextData;
    /// A text or the key of one.
    std::string Error;

    static void Describe(TypeBuilder<Result> type);
};

/// Data or an error, between two parts of one side; it never travels.
template <class T>
class DataResult {
public:
    DataResult(T data) : Data(std::move(data)) {}

    static DataResult Failure(std::string error, T data = {}) {
        DataResult result(std::move(data));
        result.Error = std::move(error);
        result.hasError = true;
        return result;
    }

    bool HasError() const { return hasError; }

    T Data;
    std::string Error;

private:
    bool hasError = false;
};

}  // namespace Quorvel
