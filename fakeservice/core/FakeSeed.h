#pragma once
// Reads the seed school from the JSON files of a folder and its subfolders (every "*.json",
// in file-name order).
// Each file is an object of sections: "School" (an object), "Users" and "Libraries"
// (arrays of objects, appended file after file); any other section is kept by name in
// FakeSchool::sections (a name may appear in one file only).
#include "fakeservice/core/FakeSchool.h"

#include <QString>

class FakeSeed
{
public:
    // The seed files of the source tree: every endpoint family's, beside its code.
    static QString DefaultFolder();
    // Throws std::runtime_error naming the file and what is wrong with it.
    static FakeSchool Load(const QString& folder);
    // Adds the sections of one file's text; fileName is for messages.
    static void Apply(const QByteArray& json, const QString& fileName, FakeSchool& school);
};
