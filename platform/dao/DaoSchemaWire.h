#pragma once
// How the Access reader program hands the structure it read to the editor: plain values, little-endian,
// written without Qt (the reader links libmdb only, so that it starts quickly) and checked when read.
//
//   u32 magic
//   u32 table count, then per table (local tables and links, in catalog order):
//       text name, u8 system table, u8 catalog type (1 local, 4 ODBC link, 6 Access link),
//       text connect, text database, text source table name (the last three for links only),
//       u8 definition (see below),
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

inline constexpr std::uint32_t SchemaWireMagic = 0x3241444E;  // "NDA2"

// What a table's field and index counts stand for.
enum : std::uint8_t {
    DefinitionNotRead = 0,   // a system table: its insides are the engine's business
    DefinitionRead = 1,      // the table's own definition
    DefinitionInSource = 2,  // a link whose definition lives only in the linked source
};

// The catalog types of what DAO lists as table definitions.
enum : std::uint8_t { CatalogLocalTable = 1, CatalogOdbcLink = 4, CatalogAccessLink = 6 };

} // namespace DAO
