// Reads an IGES file with OpenCASCADE's IGES reader and prints what it
// found, one "key value..." line each, for the export's tests:
//   read 1|0            IGESControl_Reader::ReadFile succeeded
//   load_fails n        fails of the load check list (their texts follow
//   load_warnings n       as "fail ..." / "warning ..." lines)
//   entities n          entities of the model
//   types t...          their type numbers in model order
//   de_types t...       the type numbers of the file's DE pairs in order
//   transfer_fails n    fails of the transfer check list
//   transfer_warnings n
//   shapes n            shapes transferred from the roots
//   note s...           the strings of each general note (212), each as the
//                       hexadecimal codes of its bytes
// Exit code 0 when the file was read, 1 when not, 2 for a bad call.
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESDimen_GeneralNote.hxx>
#include <TCollection_HAsciiString.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

static void count(const Interface_CheckIterator& list, const char* what)
{
    int fails = 0, warnings = 0;
    std::vector<std::string> texts;
    for (Interface_CheckIterator it = list; it.More(); it.Next()) {
        const Handle(Interface_Check)& c = it.Value();
        for (int i = 1; i <= c->NbFails(); i++) texts.push_back(std::string("fail ") + c->CFail(i));
        for (int i = 1; i <= c->NbWarnings(); i++) texts.push_back(std::string("warning ") + c->CWarning(i));
        fails += c->NbFails();
        warnings += c->NbWarnings();
    }
    std::printf("%s_fails %d\n%s_warnings %d\n", what, fails, what, warnings);
    for (const std::string& t : texts) std::printf("%s\n", t.c_str());
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: iges_check FILE\n");
        return 2;
    }
    // The DE pairs as the file has them.
    std::ifstream in(argv[1], std::ios::binary);
    std::string line;
    std::vector<int> de_types;
    int de_line = 0;
    while (std::getline(in, line)) {
        if (line.size() >= 73 && line[72] == 'D') {
            if (de_line++ % 2 == 0) de_types.push_back(std::atoi(line.substr(0, 8).c_str()));
        }
    }
    std::printf("de_types");
    for (int t : de_types) std::printf(" %d", t);
    std::printf("\n");

    IGESControl_Reader reader;
    IFSelect_ReturnStatus status = reader.ReadFile(argv[1]);
    std::printf("read %d\n", status == IFSelect_RetDone ? 1 : 0);
    if (status != IFSelect_RetDone) return 1;
    count(reader.WS()->ModelCheckList(), "load");
    Handle(IGESData_IGESModel) model = reader.IGESModel();
    int n = model->NbEntities();
    std::printf("entities %d\ntypes", n);
    for (int i = 1; i <= n; i++) std::printf(" %d", model->Entity(i)->TypeNumber());
    std::printf("\n");
    for (int i = 1; i <= n; i++) {
        Handle(IGESDimen_GeneralNote) note = Handle(IGESDimen_GeneralNote)::DownCast(model->Entity(i));
        if (note.IsNull()) continue;
        std::printf("note");
        for (int k = 1; k <= note->NbStrings(); k++) {
            std::printf(" ");
            for (const char* c = note->Text(k)->ToCString(); *c; c++) std::printf("%02x", (unsigned char)*c);
        }
        std::printf("\n");
    }
    reader.TransferRoots();
    count(reader.WS()->TransferReader()->TransientProcess()->CheckList(Standard_False), "transfer");
    std::printf("shapes %d\n", reader.NbShapes());
    return 0;
}
