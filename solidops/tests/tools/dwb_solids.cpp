// The solids of a saved drawing as triangle meshes, for checks by other
// tools: the drawing is read, every solid generated from its definition and
// every combination evaluated from its construction tree as opening it
// does; each root's faces are tessellated and written with their vertices,
// every triangle turned to agree with its face's normal.  Then every
// combination is taken apart and each of its parts written alone, so that
// the Booleans can be made again by another program.
//   solidops_dwbsolids DRAWING.dwb OUT.txt
// Output per root: "solid ID PARTS NV NT", the vertices, the triangles; per
// part of a combination, "part ID 1 NV NT" likewise; "end".
#include <cstdio>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "files/formats/dwb_file.h"
#include "files/formats/file_settings.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solidops/bool_tree.h"
#include "solidops/tests/tools/mesh_triangles.h"
#include "ui/inp_state.h"

namespace {

void write_mesh(FILE* out, const char* what, SolidRecord* root, int parts)
{
    std::vector<int> tris = dump_test::triangles(root);
    std::fprintf(out, "%s %d %d %d %d\n", what, (int)root->id, parts, root->vertex_count, (int)tris.size() / 3);
    for (int i = 0; i < root->vertex_count; i++)
        std::fprintf(out, "%.17g %.17g %.17g\n", root->vertices[i].x, root->vertices[i].y, root->vertices[i].z);
    for (size_t i = 0; i < tris.size(); i += 3) std::fprintf(out, "%d %d %d\n", tris[i], tris[i + 1], tris[i + 2]);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    std::string exe = argv[0];
    size_t cut = exe.find_last_of("\\/");
    std::string dir = cut == std::string::npos ? "." : exe.substr(0, cut);
    msg_load_file((dir + "/../lang/estr.en").c_str());
    dwb_init_3d_sizes();
    bool_host_install();
    // No window here: what the reading or the evaluation says is printed.
    sol_host.message = [](const char* text, int) { fprintf(stderr, "message: %s\n", text); };
    // Nor a progress window for a long evaluation.
    mac_playing = 1;
    if (dwb_read(argv[1], 0, -1, 0) < 0) return 1;
    file_set_tolerances();
    sol_regen_all(0);
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::vector<SolidRecord*> roots;
    for (SolidRecord* root = sol_list_head; root; root = root->next)
        if (root->root == root && root->faces && root->vertices) roots.push_back(root);
    for (SolidRecord* root : roots) {
        int parts = 0;
        for (SolidRecord* p = root; p; p = p->next_part) parts++;
        write_mesh(out, "solid", root, parts);
        if (parts < 2) continue;
        std::vector<SolidRecord*> chain;
        for (SolidRecord* p = root; p; p = p->next_part) chain.push_back(p);
        bool_dissolve(root);
        for (SolidRecord* p : chain) write_mesh(out, "part", p, 1);
    }
    std::fprintf(out, "end\n");
    std::fclose(out);
    return 0;
}
