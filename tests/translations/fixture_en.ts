<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>Oversigt</name>
    <message>
        <source>Ændr opkald</source>
        <translation>Edit call</translation>
    </message>
    <message>
        <source>Data &amp; tid &lt;%1&gt; &quot;nu&quot; &apos;her&apos;</source>
        <translation>Data &amp; time &lt;%1&gt; &quot;now&quot; &apos;here&apos;</translation>
    </message>
    <message>
        <source>Ikke færdig</source>
        <translation type="unfinished">Not finished</translation>
    </message>
    <message>
        <source>Tom</source>
        <translation></translation>
    </message>
    <message>
        <source>Forsvundet</source>
        <translation type="vanished">Vanished</translation>
    </message>
    <message>
        <source>Linje<byte value="xd"/>slut</source>
        <translation>Line<byte value="xd"/>end</translation>
    </message>
    <message>
        <source>To
linjer\</source>
        <translation>Two
lines\</translation>
    </message>
</context>
<context>
    <name>Afbryd</name>
    <message>
        <source>Afbryd</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>Afbryd</source>
        <comment>menu</comment>
        <translation>Disconnect</translation>
    </message>
</context>
</TS>
