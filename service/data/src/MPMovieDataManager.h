// The clip library: one record per ".j4m" file (exact case) in the clip folder, numbered in the
// order the file system lists them. It writes no file; renames never replace an existing file.
#pragma once

#include "MPMovieData.h"
#include <svcdata/IMPMovieDataManager.h>

#include <map>
#include <string>

class MPMovieDataManager : public IMPMovieDataManager {
public:
    static const wchar_t kClipExtension[];  // ".j4m"
    static const wchar_t kThumbExtension[]; // ".rgb"

    MPMovieDataManager() = default;
    ~MPMovieDataManager() override;
    MPMovieDataManager(const MPMovieDataManager&) = delete;
    MPMovieDataManager& operator=(const MPMovieDataManager&) = delete;

    bool initialize() override;
    void import(std::wstring name, std::wstring& folder, int& id, bool& exists) override;
    bool deleteMPMovieData(int id) override;
    void renameMPMovieData(int id, std::wstring newName) override;
    std::map<int, MPMovieData*>* getMPMovieDataList() override { return &mMPMovieMap; }
    MPMovieData* getMPMovie(int id) override;

    bool ergodicMPMovieFolder(std::string path);
    // 1 for an empty library; the largest id + 1 when the ids have no gap; else the first gap.
    int getMPMovieNewID();
    // Deletes every record and empties the map.
    void cleanMPMovieMap();

private:
    static std::wstring clipFolder();
    MPMovieData* addRecord(int id, const std::wstring& name, const std::wstring& folder);

    std::map<int, MPMovieData*> mMPMovieMap;
};
