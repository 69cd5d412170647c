<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SubMediaPlayerWidget</name>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>File Name:</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Remain</source>
        <translation>Remain</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Codec: </source>
        <translation>Codec: </translation>
    </message>
    <message>
        <source>Frame Rate: </source>
        <translation>Frame Rate: </translation>
    </message>
    <message>
        <source>Frame Size: </source>
        <translation>Frame Size: </translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Sample Rate: </source>
        <translation>Sample Rate: </translation>
    </message>
    <message>
        <source>No media player input: add Media Player to the main panel&apos;s input list to play.</source>
        <translation>No media player input: add Media Player to the main panel&apos;s input list to play.</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
</context>
</TS>
