// The plain entry points of a card sink library's command layer: the element holds the command object
// as an opaque handle and calls only these (exported unmangled from each sink library; the two
// libraries each carry their own copy, built with ZQM_VIDEO_COPY 0 for the audio sink and 1 for the
// video sink).
//
// Results: InitializeZqm 0, -1 (bad format, no card library, no ZQM-52 HPS output or vertical sync) or
// the card library's code of the failing transmit set-up step, with a null handle on failure;
// SetBasebandData and SetMetaAudioData the card library's result, or -1 for a block refused here
// (a width other than 24-bit packed, no channel, more than 2048 samples or 21 channels, no transmit
// buffer); GetIs2ndField 1 when the second field of the current frame has begun, else 0; GetTimeCode 1.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define ZQM_API __attribute__((visibility("default")))

ZQM_API int InitializeZqm(void** handle, int videoFormat);
ZQM_API void UninitializeZqm(void* handle);
ZQM_API void SetIs2ndField(void* handle, int value);
ZQM_API int GetIs2ndField(void* handle);
ZQM_API int SetBasebandData(void* handle, unsigned char* data, int size);
#if ZQM_VIDEO_COPY
ZQM_API int SetMetaAudioData(void* handle, unsigned char* metadata, unsigned char* audio, int samples,
                             int channels);
#else
ZQM_API int SetMetaAudioData(void* handle, unsigned char* metadata, unsigned char* audio, int samples,
                             int bytesPerSampleFrame, int channels);
ZQM_API void ResetAudioBuffer(void* handle);
ZQM_API int GetTimeCode(void* handle, char* time);
ZQM_API int GetFrameNum(void* handle);
#endif

#ifdef __cplusplus
}
#endif
