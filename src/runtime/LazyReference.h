// A value fetched by its getter on first use and kept afterwards. A getter that gives none is asked again next time.
//
//     LazyReference<IShop> shop([] { return CommonLocator::Get<IShop>(); });
//     shop.Get()->Open();
#pragma once

#include <functional>
#include <utility>

namespace Quorvel {

template <class T>
class LazyReference {
public:
    explicit LazyReference(std::function<T()> getter) : ReferenceGetter(std::move(getter)) {}

    const T& Get() {
        if (!reference) reference = ReferenceGetter();
        return reference;
    }

    const std::function<T()> ReferenceGetter;

private:
    T reference{};
};

}  // namespace Quorvel
