#include "SourceTree.h"

#include "ScratchTree.h"

#include <gtest/gtest.h>

TEST(SourceTree, CommentsGoWhileStringsAndLineBreaksStay)
{
    const std::vector<std::pair<const char*, const char*>> Cases {
        {"a // b", "a     "},
        {"s = \"//x\"; // y", "s = \"//x\";     "},
        {"s = R\"(// \" x)\"; // y", "s = R\"(// \" x)\";     "},
        {"s = R\"-(a)\" // b)-\"; /* c */", "s = R\"-(a)\" // b)-\";        "},
        {"a /* b\nc */ d", "a     \n     d"},
        {"c = '\"'; // \"", "c = '\"';     "},
        {"n = 1'000; // q'", "n = 1'000;      "},
    };
    for (const auto& [Code, Kept] : Cases)
        EXPECT_EQ(TSourceTree::WithoutComments(QString::fromUtf8(Code)).toStdString(), Kept) << Code;
}

// An include is found as the build finds it: a quoted one beside the file, then either from the root and from
// tests/; what names no file of the tree (Qt, the standard library, generated files) and what is commented out is
// no include of the tree.
TEST(SourceTree, IncludesResolveAsTheBuildFindsThem)
{
    TScratchTree Scratch;
    ASSERT_TRUE(Scratch.Write(QStringLiteral("tests/grid/GridTest.cpp"),
                              "#include \"grid/Grid.h\"\n"
                              "#include \"GridFixture.h\"\n"
                              "#include \"support/Shot.h\"\n"
                              "#include <QWidget>\n"
                              "#include \"moc_GridTest.cpp\"\n"
                              "// #include \"grid/Old.h\"\n"
                              "  #  include \"grid/Grid.h\"\n"
                              "#include <grid/Old.h>\n"
                              "#include <support/Shot.h>\n"
                              "#include <GridFixture.h>\n"));
    for (const char* Path : {"grid/Grid.h", "grid/Old.h", "tests/grid/GridFixture.h", "tests/support/Shot.h",
                             "build-x/CMakeCache.txt", "build-x/moc_GridTest.cpp", ".git/Hidden.h",
                             "tests/fixtures/Sample.h"})
        ASSERT_TRUE(Scratch.Write(QString::fromLatin1(Path), "\n"));

    const TSourceFile* File = Scratch.Tree().File(QStringLiteral("tests/grid/GridTest.cpp"));
    ASSERT_TRUE(File);
    QStringList Found;
    for (const TInclude& I : File->Includes)
        Found << QStringLiteral("%1:%2").arg(I.Path).arg(I.Line);
    EXPECT_EQ(Found.join(QLatin1Char(' ')).toStdString(),
              "grid/Grid.h:1 tests/grid/GridFixture.h:2 tests/support/Shot.h:3 grid/Grid.h:7 grid/Old.h:8 "
              "tests/support/Shot.h:9");
    // Build folders, hidden folders and fixtures are no part of the tree.
    QStringList Paths;
    for (const auto& [Path, Read] : Scratch.Tree().Files())
        Paths << Path;
    EXPECT_EQ(Paths.join(QLatin1Char(' ')).toStdString(),
              "grid/Grid.h grid/Old.h tests/grid/GridFixture.h tests/grid/GridTest.cpp tests/support/Shot.h");
}
