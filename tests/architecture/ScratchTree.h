#pragma once
// A small source tree in a temporary folder, written file by file, for the checks to read.

#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

class TScratchTree {
public:
    // Writes Text as the file Path (relative to the root), making its folders.
    bool Write(const QString& Path, const char* Text)
    {
        const QString Full = FRoot.filePath(Path);
        QDir().mkpath(QFileInfo(Full).path());
        QFile F(Full);
        return F.open(QIODevice::WriteOnly) && F.write(Text) >= 0;
    }
    // The tree as read once every file is written.
    const TSourceTree& Tree()
    {
        if (!FTree)
            FTree = std::make_unique<TSourceTree>(FRoot.path());
        return *FTree;
    }

private:
    QTemporaryDir FRoot;
    std::unique_ptr<TSourceTree> FTree;
};
