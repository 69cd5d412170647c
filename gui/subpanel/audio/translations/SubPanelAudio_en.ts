<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AudioMixerMain</name>
    <message>
        <source>ACCESS</source>
        <translation>Access</translation>
    </message>
</context>
<context>
    <name>AudioInputListMain</name>
    <message>
        <source>ON</source>
        <translation>On</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>AudioAccessEqMain</name>
    <message>
        <source>High Freq</source>
        <translation>High Freq.</translation>
    </message>
    <message>
        <source>Middle Freq</source>
        <translation>Middle Freq.</translation>
    </message>
    <message>
        <source>Low Freq</source>
        <translation>Low Freq.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>On</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>AudioAccessLimitterMain</name>
    <message>
        <source>Limitter(100:1)</source>
        <translation>Limiter(100:1)</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>AudioAccessMain</name>
    <message>
        <source>ACCESS</source>
        <translation>Access</translation>
    </message>
    <message>
        <source>Limitter/Compressor</source>
        <translation>Limiter/Compressor</translation>
    </message>
</context>
</TS>
