#pragma once
// The phrase windows over operator 1001's local database, with the skin in
// the program folder and message boxes answered in place of the operator.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CInfoMgr.h"
#include "CTreeCtrl.h"

class PhraseTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;
    using Row = std::tuple<std::wstring, std::wstring, std::wstring>;  // type, title, content

protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a phrase; its Pid.
    static int AddRow(const std::wstring& type, const std::wstring& name, const std::wstring& content);
    // Table Phrase in Pid order.
    static std::vector<Row> Rows();
    static void AddPublic(const wchar_t* title, const wchar_t* content);
    // The texts of the boxes answered since the last call.
    static std::vector<std::wstring> Boxes();
    // Every item as its text, indented by two blanks a level, top down.
    static std::vector<std::wstring> Items(const CTreeCtrl& tree);
    static HTREEITEM Find(const CTreeCtrl& tree, const wchar_t* text);
};
