#pragma once

#include "player/core/SParser.h"
#include "player/display/BehaviorList.h"
#include "player/sound/CSound.h"
#include "player/sound/SoundSamples.h"

#include <cstdint>

class CSoundChannel;
class DisplayList;
class ScriptPlayer;
struct SCharacter;
struct SObject;

// Results of DoTag and DrawFrame besides a movie's negative status.
enum { tagDone = 0, tagWaiting = 1, tagAtEnd = 2 };

// One timeline: the main timeline of a movie or the timeline of a placed sprite. It walks the
// tags frame by frame; a jump backwards replays the tags from the first one.
class ScriptThread : public SParser {
public:
    ScriptPlayer* player = nullptr; // the movie the timeline belongs to; itself for a main timeline
    ScriptThread* next = nullptr;   // link in the display's list of timelines
    int startPos = 0;               // the first tag after the header (0 for a sprite)
    int received = 0;               // bytes of script available
    bool atEnd = false;
    int curFrame = -1; // frame whose tags ran last
    bool seeking = false;
    bool streamRestart = true;      // the stream starts anew: MP3 seek samples are skipped
    bool streamSkipPending = false; // an MP3 seek skip is still due
    bool playing = true;
    bool loop = true;
    int numFrames = 0;
    int status = 0;     // 0, or the movie's failure code
    uint16_t depth = 0; // level number, sprite depth or asset number
    const char* curLabel = nullptr;
    DisplayList* display = nullptr;
    SObject* rootObject = nullptr;
    bool unloaded = false; // the timeline's object is being removed; nothing more runs
    bool postScriptPaths = false;
    BehaviorList behaviors{this};
    // The streaming sound. Its fields other than the channel's presence are touched by the mixer's
    // thread through the stream procedure, under the mixer's lock.
    bool streamBuffering = true; // the stream waits until enough frames are loaded
    bool streamEnded = false;
    int streamFormat = 11; // the playback byte of the stream header
    CSound streamSound;
    CSoundChannel* streamChannel = nullptr;
    int streamFrame = 0; // frame of the stream's read position
    int streamPos = 0;   // where the stream continues reading
    SoundXform soundXform;
    EventInfo eventInfo;

    ScriptThread();
    ~ScriptThread();
    ScriptThread(const ScriptThread&) = delete;
    ScriptThread& operator=(const ScriptThread&) = delete;

    void ClearState();

    int DrawFrame(int frame, int seek);
    int DoFrame(int advance, int rebuild);
    void Seek(int frame);
    void Play(int restartAtEnd);
    void StopPlay();
    int FindLabel(const char* label, int fromFrame);
    int DoTag();

    bool IsMainTimeline() const;
    bool StreamPlaying() const;
    void StopStream();
    // Delivers the stream's next block or frame to its channel; 0 when nothing has arrived yet.
    int DoSoundFrame(CSoundChannel* channel);
    static int ScriptStreamProc(CSoundChannel* channel);
    // Starts an event sound: with id -1 the id and a sound-info record are read from the tag.
    void StartSound(int id, double seconds, int loops);
    // Builds the pixels of a bitmap character once.
    void BuildBits(SCharacter* ch);

private:
    int RunTags(int frame);
    void DefineShape(int code);
    void DefineMorphShape(int code);
    void DefineButton();
    void DefineButtonExtra(int cxform);
    void DefineSprite();
    void DefineText();
    void DefineEditText();
    void DefineFont();
    void DefineFont2();
    void DefineSound();
    void SoundStreamHead();
    void SoundStreamBlock();
    void StreamBlockToChannel(CSoundChannel* channel);
    void AdjustMp3Streaming(CSoundChannel* channel);
    void DefineBits();
    void DefineJPEGTables();
    void DefineBitsPtr();
    void ExportAssets();
    void FreeCharacterTag();
    void PlaceObject();
    void PlaceObject2(int code);
    void RemoveObject();
    SCharacter* NewCharacter(uint8_t kind);
};
