// The converted clips the media player plays from the internal disk (".j4m" files and their ".rgb"
// thumbnails in the clip folder).
#pragma once

#include <map>
#include <string>

class MPMovieData;

class IMPMovieDataManager {
public:
    virtual ~IMPMovieDataManager() = default;
    virtual bool initialize() = 0;
    // Registers the clip `name`: id gets the existing record's id (exists true) or the new one's;
    // folder gets the clip folder. A name that is not one path component gives id -1.
    virtual void import(std::wstring name, std::wstring& folder, int& id, bool& exists) = 0;
    virtual bool deleteMPMovieData(int id) = 0;
    virtual void renameMPMovieData(int id, std::wstring newName) = 0;
    virtual std::map<int, MPMovieData*>* getMPMovieDataList() = 0;
    virtual MPMovieData* getMPMovie(int id) = 0;
};
