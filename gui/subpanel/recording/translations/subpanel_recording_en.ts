<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SubRecordingMain</name>
    <message>
        <source>Video Source</source>
        <translation>Video Source</translation>
    </message>
    <message>
        <source>Audio Source</source>
        <translation>Audio Source</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <translation>Bit Rate</translation>
    </message>
    <message>
        <source>Remaining Time</source>
        <translation>Remaining Time</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Time Code Mode</source>
        <translation>Time Code Mode</translation>
    </message>
    <message>
        <source>System Time Codes</source>
        <translation>System Time Code</translation>
    </message>
    <message>
        <source>Start Time Preset</source>
        <translation>Start Time Preset</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>Time Code</source>
        <translation>Time Code</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>REC</source>
        <translation>REC</translation>
    </message>
</context>
</TS>
