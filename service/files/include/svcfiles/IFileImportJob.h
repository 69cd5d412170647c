// What the file manager needs of an import job (the import thread of the file library): the service
// queues the sources, starts it, forwards the operator's pause, resume and choices, and stops it.
#pragma once

#include <payload/FileManagerDefine.h>

#include <memory>
#include <string>

class FileManagerController;

// The service's import replies (pause, resume and the choices after an error) with the job operation
// each calls and its log codes (entry, success).
#define FILE_IMPORT_REPLIES(X)                                                                               \
    X(importPause, pause, 163, 164)                                                                          \
    X(importResume, resume, 165, 166)                                                                        \
    X(importExistErrorOverWriteOne, existErrorOverWriteOne, 199, 199)                                        \
    X(importExistErrorOverWriteAll, existErrorOverWriteAll, 199, 199)                                        \
    X(importExistErrorSkipOne, existErrorSkipOne, 199, 199)                                                  \
    X(importExistErrorSkipAll, existErrorSkipAll, 199, 199)                                                  \
    X(importDiskFullErrorSkipOne, diskFullErrorSkipOne, 199, 199)                                            \
    X(importDiskFullErrorSkipAll, diskFullErrorSkipAll, 199, 199)                                            \
    X(importTitleOverSizeSkipOne, titleOverSizeSkipOne, 199, 199)                                            \
    X(importTitleOverSizeSkipAll, titleOverSizeSkipAll, 199, 199)                                            \
    X(importIllegalFileSkipOne, illegalFileSkipOne, 199, 199)                                                \
    X(importIllegalFileSkipAll, illegalFileSkipAll, 199, 199)                                                \
    X(importNameOverLenthSkipOne, nameOverLenthSkipOne, 199, 199)                                            \
    X(importNameOverLenthSkipAll, nameOverLenthSkipAll, 199, 199)                                            \
    X(importLogoErrorSizeSkipOne, logoErrorSizeSkipOne, 199, 199)                                            \
    X(importLogoErrorSizeSkipAll, logoErrorSizeSkipAll, 199, 199)                                            \
    X(importDiskAlreadyFullStop, diskFullStopImport, 199, 199)                                               \
    X(importLogoOverSizeSkipAll, logoOverSizeSkipAll, 199, 199)                                              \
    X(importTitlerTemplateFileAtMax, titlerTemplateFileAtMax, 199, 199)                                      \
    X(importUnsupportedVideoCodecSkipOne, unsupportedVideoCodecSkipOne, 199, 199)                            \
    X(importUnsupportedVideoCodecSkipAll, unsupportedVideoCodecSkipAll, 199, 199)                            \
    X(importUnsupportedAudioCodecSkipOne, unsupportedAudioCodecSkipOne, 199, 199)                            \
    X(importUnsupportedAudioCodecSkipAll, unsupportedAudioCodecSkipAll, 199, 199)                            \
    X(importOutOfRangeVideoFrameRateSkipOne, outOfRangeVideoFrameRateSkipOne, 199, 199)                      \
    X(importOutOfRangeVideoFrameRateSkipAll, outOfRangeVideoFrameRateSkipAll, 199, 199)                      \
    X(importOutOfRangeAudioSampleRateSkipOne, outOfRangeAudioSampleRateSkipOne, 199, 199)                    \
    X(importOutOfRangeAudioSampleRateSkipAll, outOfRangeAudioSampleRateSkipAll, 199, 199)

class IFileImportJob {
public:
    virtual ~IFileImportJob() = default;
    virtual void registerFileManager(FileManagerController* service) = 0;
    virtual void pushImportPath(const FileManagerDefine::_tagImportInfo& item) = 0;
    // The job holds self while it runs.
    virtual bool startThread(int clientID, FileManagerDefine::_emINFO_TYPE category,
                             std::shared_ptr<IFileImportJob> self) = 0;
    virtual void stopThread(bool interrupt) = 0;
    virtual bool isRunning() const = 0;
    virtual int getClientID() const = 0;

#define IMPORT_JOB_OPERATION(reply, operation, entryCode, successCode) virtual void operation() = 0;
    FILE_IMPORT_REPLIES(IMPORT_JOB_OPERATION)
#undef IMPORT_JOB_OPERATION
};
