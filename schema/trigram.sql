-- SPDX-License-Identifier: GPL-3.0-or-later
-- Trigram indexes that let the program find substring suggestions without
-- reading a whole column. They index the base tables' own text (external
-- content) and keep no positions (detail=none), which is all that LIKE needs.
-- orvantis-build fills them after the tables are loaded; a file without them
-- still works, only its substring suggestions are slower.

create virtual table english_trigram using fts5(
    english, content='english', content_rowid='eid', tokenize='trigram', detail='none');
create virtual table dari_glassman_trigram using fts5(
    glassman, content='dari', content_rowid='did', tokenize='trigram', detail='none');
create virtual table dari_ipa_trigram using fts5(
    ipa, content='dari', content_rowid='did', tokenize='trigram', detail='none');
create virtual table dari_dari_trigram using fts5(
    dari, content='dari', content_rowid='did', tokenize='trigram', detail='none');
create virtual table dari_searchform_trigram using fts5(
    searchform, content='dari', content_rowid='did', tokenize='trigram', detail='none');

insert into english_trigram(english_trigram) values('rebuild');
insert into dari_glassman_trigram(dari_glassman_trigram) values('rebuild');
insert into dari_ipa_trigram(dari_ipa_trigram) values('rebuild');
insert into dari_dari_trigram(dari_dari_trigram) values('rebuild');
insert into dari_searchform_trigram(dari_searchform_trigram) values('rebuild');

-- A rebuild leaves each index in many segments; merged into one, a search
-- reads one list per run of three characters, several times faster.
insert into english_trigram(english_trigram) values('optimize');
insert into dari_glassman_trigram(dari_glassman_trigram) values('optimize');
insert into dari_ipa_trigram(dari_ipa_trigram) values('optimize');
insert into dari_dari_trigram(dari_dari_trigram) values('optimize');
insert into dari_searchform_trigram(dari_searchform_trigram) values('optimize');
