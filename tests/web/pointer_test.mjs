// The picker by the pointer in the page against the native picker (pointer_cases.mjs).
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { pointerTest } from "./pointer_cases.mjs";

pointerTest("the picker by the pointer in the page against the native program", "picker");
