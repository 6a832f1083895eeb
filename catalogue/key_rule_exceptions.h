// For the tests of the catalogue and of the key finder: the rows whose key
// is not the one their title gives by the key rule.
#ifndef LINKPAGE_CATALOGUE_KEY_RULE_EXCEPTIONS_H_
#define LINKPAGE_CATALOGUE_KEY_RULE_EXCEPTIONS_H_

#include <set>
#include <string_view>

namespace catalogue {

inline const std::set<std::string_view> kKeyRuleExceptions = {
    "amazoniam",
    "delicious",
    "dependencycheck",
    "ferrarinv",
    "handshake_protocol",
    "hive_blockchain",
    "mongoosedotws",
    "sat1",
    "spoj",
    "spring_creators",
    "tcs",
    "uniqlo_ja",
    "warnerbros",
};

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_KEY_RULE_EXCEPTIONS_H_
