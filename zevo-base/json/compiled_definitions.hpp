// The bodies of CompiledCodec: the generic record or tagged driver. Only the
// one .cpp that compiles a record family includes this, followed by
//   template struct CompiledCodec<Profile>;
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"

#include <type_traits>
#include <utility>

namespace zevo::json {

template <typename T> using DescribedCodec = std::conditional_t<Described<T>, RecordCodec<T>, TaggedCodec<T>>;

template <typename T> Expected<T> CompiledCodec<T>::read(TextReader& r) {
    return DescribedCodec<T>::read(r);
}
template <typename T> Expected<T> CompiledCodec<T>::from_tree(JsonValue&& v, TreeBudget& b) {
    return DescribedCodec<T>::from_tree(std::move(v), b);
}
template <typename T> Expected<T> CompiledCodec<T>::from_tree(BufferedValue&& v, TreeBudget& b) {
    return DescribedCodec<T>::from_tree(std::move(v), b);
}
template <typename T> void CompiledCodec<T>::write(Writer& w, const T& v, const T* fallback) {
    DescribedCodec<T>::write(w, v, fallback);
}

} // namespace zevo::json
