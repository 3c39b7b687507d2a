-- The template of a new project: the project record and the three change lists.
-- Identifiers are quoted (Order, Delete and Add are reserved words). Yes/no fields are never null.
-- AUTOINCREMENT keeps ids from being reused, so no old detail row can ever belong to a new table row;
-- detail rows go with their table row.
PRAGMA journal_mode = DELETE;

CREATE TABLE "_ProjectInfo" (
  "ProjectName" VARCHAR(30),
  "ProjectDescription" TEXT,
  "CheckVersion" BOOLEAN NOT NULL DEFAULT 0,
  "GetVersionSQL" TEXT,
  "UpdateVersionSQL" TEXT,
  "OldVersion" VARCHAR(20),
  "NewVersion" VARCHAR(20),
  "NewDBName" VARCHAR(50),
  "NewDBPath" VARCHAR(250),
  "NewPassword" VARCHAR(50),
  "OldDBName" VARCHAR(50),
  "OldDBPath" VARCHAR(250),
  "OldPassword" VARCHAR(50),
  "LeftBackupFile" BOOLEAN NOT NULL DEFAULT 0,
  "TablesChanged" BOOLEAN NOT NULL DEFAULT 0,
  "QueriesChanged" BOOLEAN NOT NULL DEFAULT 0,
  "RelationsChanged" BOOLEAN NOT NULL DEFAULT 0,
  "UserCanSelectDB" BOOLEAN NOT NULL DEFAULT 0,
  "UpdatedDBFile" VARCHAR(250)
);
INSERT INTO "_ProjectInfo" DEFAULT VALUES;

CREATE TABLE "_Tables" (
  "Id_table" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Order" INTEGER,
  "TableName" VARCHAR(100),
  "Delete" BOOLEAN NOT NULL DEFAULT 0,
  "Add" BOOLEAN NOT NULL DEFAULT 0,
  "NewName" VARCHAR(100),
  "SQL" TEXT
);

CREATE TABLE "_Fields" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_table" INTEGER,
  "FieldName" VARCHAR(100),
  "Delete" BOOLEAN NOT NULL DEFAULT 0,
  "Add" BOOLEAN NOT NULL DEFAULT 0,
  "Modify" BOOLEAN NOT NULL DEFAULT 0,
  "NewName" VARCHAR(100)
);
CREATE INDEX "_Fields_Id_table" ON "_Fields" ("Id_table");

CREATE TABLE "_Indexes" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_table" INTEGER,
  "IndexName" VARCHAR(50),
  "Delete" BOOLEAN NOT NULL DEFAULT 0,
  "Add" BOOLEAN NOT NULL DEFAULT 0,
  "Modify" BOOLEAN NOT NULL DEFAULT 0,
  "NewName" VARCHAR(50)
);
CREATE INDEX "_Indexes_Id_table" ON "_Indexes" ("Id_table");

-- A trigger rather than a foreign key: it holds on every connection, whatever its foreign_keys setting.
CREATE TRIGGER "_Tables_DeleteDetails" AFTER DELETE ON "_Tables"
BEGIN
  DELETE FROM "_Fields" WHERE "Id_table" = OLD."Id_table";
  DELETE FROM "_Indexes" WHERE "Id_table" = OLD."Id_table";
END;
