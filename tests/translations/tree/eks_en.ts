<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>Eks</name>
    <message>
        <source>Færdig %1</source>
        <translation>Finished %1</translation>
    </message>
    <message>
        <source>Ufærdig</source>
        <translation type="unfinished">Unfinished</translation>
    </message>
    <message>
        <source>Pladser %1 og %2</source>
        <translation>Places %1 and %1</translation>
    </message>
    <message>
        <source>&amp;Gem</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ikke længere brugt</source>
        <translation>No longer used</translation>
    </message>
</context>
</TS>
