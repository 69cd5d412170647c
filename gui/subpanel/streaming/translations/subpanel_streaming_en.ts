<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SubStreamingMain</name>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Stream Key</source>
        <translation>Stream Key</translation>
    </message>
    <message>
        <source>Import..</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Encode Presets</source>
        <translation>Encode Presets</translation>
    </message>
    <message>
        <source>High Bandwidth-Flash</source>
        <translation>High Bandwidth-Flash</translation>
    </message>
    <message>
        <source>Midium Bandwidth-Flash</source>
        <translation>Medium Bandwidth-Flash</translation>
    </message>
    <message>
        <source>Low Bandwidth-Flash</source>
        <translation>Low Bandwidth-Flash</translation>
    </message>
    <message>
        <source> Container : </source>
        <translation> Container : </translation>
    </message>
    <message>
        <source> Total Bit Rate : </source>
        <translation> Total Bit Rate : </translation>
    </message>
    <message>
        <source> Video</source>
        <translation> Video</translation>
    </message>
    <message>
        <source> Codec : </source>
        <translation> Codec : </translation>
    </message>
    <message>
        <source> Bit Rate : </source>
        <translation> Bit Rate : </translation>
    </message>
    <message>
        <source> Frame Rate : </source>
        <translation> Frame Rate : </translation>
    </message>
    <message>
        <source> Frame Size : </source>
        <translation> Frame Size : </translation>
    </message>
    <message>
        <source> Audio</source>
        <translation> Audio</translation>
    </message>
    <message>
        <source> Sample Bit : </source>
        <translation> Sample Rate :</translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>Live Streaming</translation>
    </message>
    <message>
        <source>VOD REC</source>
        <translation>VOD Recording</translation>
    </message>
    <message>
        <source>VOD File Name</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Video Source</source>
        <translation>Video Source</translation>
    </message>
    <message>
        <source>Audio Source</source>
        <translation>Audio Source</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>SubStreamingDialog</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
