// Codecs compiled once, inside zevo-core, for the big settings records. The
// reader and writer of such a record pull in those of everything it holds
// (a document holds scenes, a scene holds layers, ...); instantiated in every
// file that reads or writes the record, they cost each of those files
// minutes and gigabytes to compile. Their header declares instead, right
// after the record's description,
//
//   template <> struct Codec<Profile> : CompiledCodec<Profile> {};
//   extern template struct CompiledCodec<Profile>;
//
// and one .cpp of the record's family instantiates the generic driver once
// (see compiled_definitions.hpp). The extern declaration keeps the files
// that compile other families from instantiating this one again. Reading and writing stay exactly those of
// the description: only where the code is compiled changes.
#pragma once

#include "zevo-base/json/codec.hpp"

namespace zevo::json {

template <typename T> struct CompiledCodec {
    static Expected<T> read(TextReader& r);
    static Expected<T> from_tree(JsonValue&& v, TreeBudget& b);
    static Expected<T> from_tree(BufferedValue&& v, TreeBudget& b);
    static void write(Writer& w, const T& v, const T* fallback);
};

} // namespace zevo::json
