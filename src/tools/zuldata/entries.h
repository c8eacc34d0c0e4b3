// The entries each kind of record is stored as: record type, key, number
// and data, built once here for every program that writes an installation
// (`zuldata build` from a description, `zuldata synth` from a generator).
// The callers supply checked field values; these functions only pack the
// fields and form the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zuldata/recline.h"

// Packs fields 1 ... values.size() - 1 (values[0] is not used), each
// followed by a zero byte.
std::string PACKFLDS(const std::vector<std::string>& values);
// The text and its terminating zero byte.
std::string WITHNUL(const std::string& s);

// Key parts: property id padded to 10, tenant key of a name or unit
// number, vendor key, date key YYMMDD, entry number in 10 digits.
std::string PRPKEY(const std::string& id);
std::string TENKEY(const std::string& name);
std::string VENKEY(const std::string& id);
std::string DATKEY(const std::string& date);
std::string RECKEY(int32_t number);

// system.fle: the terminal settings of a fresh installation, in the order
// the initialiser adds them.
std::vector<RECLINE> TERMENTS();
// system.fle: a setting of type 3 ("DRIVE", "SCRTYPE", "BILLTYPE").
RECLINE SYSSETENT(const std::string& key, const std::string& value);
// system.fle: the group record (id, property-type letter, description).
RECLINE GROUPENT(const std::string& id, const std::string& type, const std::string& desc);
// chain.fle: "GROUP", "CURPROP" or "DATE".
RECLINE CHAINENT(const std::string& key, const std::string& value);

// proprty: the property record under its id (field 1 of data).
RECLINE PROPENT(const std::string& id, std::string data);
// unit: property key + tenant key of the unit number.
RECLINE UNITENT(const std::string& property, const std::string& unit, std::string data);
// tenant: the type-1 record under property key + tenant key of the name,
// and the type-2 unit-order entry (data: the type-1 key), same number.
void TENENTS(const std::string& property, const std::string& name, const std::string& unit,
             int32_t number, std::string data, RECLINE out[2]);
// tenant: the billing message, 10 lines of 70 bytes (at most 10 lines of
// at most 69 characters given).
RECLINE MSGENT(const std::vector<std::string>& lines);
// owner: property key + tenant key of the owner's name.
RECLINE OWNENT(const std::string& property, const std::string& name, std::string data);
// vendor: the vendor key of the id.
RECLINE VENENT(const std::string& id, std::string data);
// tchecks: property key + tenant key + tenant number + date key.
RECLINE TCHKENT(const std::string& property, const std::string& tenant, int32_t tenant_number,
                const std::string& date, int32_t number, std::string data);
// vchecks: vendor key + date key.
RECLINE VCHKENT(const std::string& vendor, const std::string& date, int32_t number, std::string data);

// ledger: the definition (type 10, empty key, number 1).
RECLINE LDEFENT(std::string data);
// ledger: a setting of type 11 ("FISCAL", "CASH", "EARN", "OS1", "PM1" ...).
RECLINE LSETENT(const std::string& key, const std::string& value);
// ledger: a multiple-item caption of type 12 ("MULTI1" ... "MULTI5").
RECLINE LABELENT(const std::string& key, const std::string& value);
// ledger: an account of the chart under its number.
RECLINE ACCENT(const std::string& number, std::string data);
// ledger: the total of an account for a property.
RECLINE TOTENT(const std::string& property, const std::string& account, std::string data);
// ledger: the total record of a chart entry nothing was posted to: every
// field empty.
std::string EMPTYTOT();

// trans: the type-1 record (empty key, the transaction's number) and its
// type-3 index entry (property, account, date YYMMDD; no data).
void TRNENTS(const std::string& property, const std::string& account, const std::string& date,
             int32_t number, std::string data, RECLINE out[2]);
