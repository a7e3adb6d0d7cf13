-- SPDX-License-Identifier: GPL-3.0-or-later
-- Layout of orvantis2.db. The program only reads it; orvantis-build writes it.
-- Text columns keep SQLite's default BINARY collation: lookups and prefix
-- searches compare text byte for byte, so they are exact and case-sensitive,
-- and values order by code point. Substring searches use LIKE, which ignores
-- the case of ASCII letters.

create table dari (
    did integer primary key,  -- headword identifier (read as an integer)
    glassman text not null,   -- Glassman transcription
    ipa text not null,        -- IPA transcription
    persian text not null,    -- headword in Persian script
    dari text not null,       -- the same script form (other readers search it)
    searchform text not null  -- the form the Dari search compares and orders by
);

create table english (
    eid integer primary key,
    english text not null
);

-- Links English words and Dari headwords, many to many. A headword's links
-- stand in the order of its source line, and lr_did, on did alone, keeps that
-- order (SQLite orders equal keys by rowid): the entry view lists a
-- headword's English equivalents as the source gives them.
create table lr (
    eid integer not null references english(eid),
    did integer not null references dari(did)
);

create table version (
    version text,
    note text                 -- rendered as rich text in the version box
);

-- The headword list that the Dari search key suggests from.
create view dic as select persian from dari;

-- What wrote the file, one row a name: orvantis-build records the tables it
-- made and a checksum of each table's rows, to tell a file changed since,
-- and the version of the rules that wrote the search forms ('searchform'):
-- the program searches a file through its search forms only when they follow
-- its own rules.
create table build (name text primary key, value text not null);

create index dari_glassman on dari(glassman);
create index dari_ipa on dari(ipa);
create index dari_persian on dari(persian);
create index dari_dari on dari(dari);
create index dari_searchform on dari(searchform, persian);
create index english_english on english(english);
create index lr_eid on lr(eid, did);
create index lr_did on lr(did);
