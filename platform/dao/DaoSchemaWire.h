#pragma once
// How the Access reader program hands the structure it read to the editor: plain values, little-endian,
// written without Qt (the reader links libmdb only, so that it starts quickly) and checked when read.
//
//   u32 magic
//   u32 table count, then per table:
//       text name, u8 system table,
//       u32 field count, per field: text name, i32 type, i32 size, i32 attributes, u8 required,
//           u8 allow zero length, text default value, text validation rule, text validation text
//       u32 index count, per index: text name, text fields ("+A;-B"), u8 primary, u8 unique, u8 required,
//           u8 ignore nulls, u8 foreign
//   u32 relation row count, per row of MSysRelationships: text szRelationship, text grbit, text icolumn,
//       text szObject, text szColumn, text szReferencedObject, text szReferencedColumn
//
// A text is a u32 byte count and that many bytes of UTF-8.

#include <cstdint>

namespace DAO {

inline constexpr std::uint32_t SchemaWireMagic = 0x3141444E;  // "NDA1"

} // namespace DAO
