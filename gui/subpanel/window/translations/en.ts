<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>SubWindow</source>
        <translation>SubWindow</translation>
    </message>
</context>
<context>
    <name>SubMainWindow</name>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Title 1</source>
        <translation>Title 1</translation>
    </message>
    <message>
        <source>Title 2</source>
        <translation>Title 2</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Logo1</source>
        <translation>Logo1</translation>
    </message>
    <message>
        <source>Logo2</source>
        <translation>Logo2</translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>Streaming</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Audio Mixer</source>
        <translation>Audio Mixer</translation>
    </message>
    <message>
        <source>The following characters cannot be entered.</source>
        <translation>The following characters cannot be entered.</translation>
    </message>
    <message>
        <source>You can only enter up to 1% characters.</source>
        <translation>You can only enter up to 1% characters.</translation>
    </message>
</context>
<context>
    <name>SubPlaceholderPage</name>
    <message>
        <source>Audio Mixer</source>
        <translation>Audio Mixer</translation>
    </message>
    <message>
        <source>Media Player</source>
        <translation>Media Player</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Streaming</source>
        <translation>Streaming</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>File Manager</translation>
    </message>
    <message>
        <source>System Setup</source>
        <translation>System Setup</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Audio Access</source>
        <translation>Audio Access</translation>
    </message>
    <message>
        <source>Camera Setup</source>
        <translation>Camera Setup</translation>
    </message>
    <message>
        <source>Tracking Setup</source>
        <translation>Tracking Setup</translation>
    </message>
    <message>
        <source>Titler</source>
        <translation>Titler</translation>
    </message>
</context>
</TS>
