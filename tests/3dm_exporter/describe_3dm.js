// Usage: node describe_3dm.js FILE
// Prints what rhino3dm finds in a file, one record a line.

const fs = require('fs');

const items = (list) => Array.from({ length: list.count }, (_, index) => list.get(index));
const rgb = (color) => `${color.r},${color.g},${color.b}`;
const numbers = (values) => Array.from(values, (value) => +value.toFixed(3)).join(',');

function describeMaterial(material) {
    const textures = [material.getBitmapTexture(), material.getTransparencyTexture()];
    return `material ${material.name} ambient=${rgb(material.ambientColor)}` +
        ` diffuse=${rgb(material.diffuseColor)} specular=${rgb(material.specularColor)}` +
        ` transparency=${material.transparency.toFixed(1)}` +
        ` textures=${textures.map((texture) => texture?.fileName ?? '')}`;
}

function describeObject(file, object) {
    const attributes = object.attributes();
    const mesh = object.geometry();
    const last = mesh.vertices().count - 1;
    return `object ${attributes.name} valid=${mesh.isValid}` +
        ` material=${file.materials().get(attributes.materialIndex).name}` +
        ` groups=${attributes.getGroupList().map((index) => file.groups().get(index).name)}` +
        ` vertices=${last + 1} quads=${mesh.faces().quadCount}` +
        ` triangles=${mesh.faces().triangleCount} last=${numbers(mesh.vertices().get(last))}` +
        `/${numbers(mesh.normals().get(last))}/${numbers(mesh.textureCoordinates().get(last))}`;
}

require('rhino3dm')().then((rhino) => {
    const file = rhino.File3dm.fromByteArray(fs.readFileSync(process.argv[2]));
    console.log(`version ${file.archiveVersion} by ${file.applicationName} (${file.applicationUrl})` +
        ` layers=${file.layers().count} bitmaps=${file.bitmaps().count}`);
    items(file.materials()).forEach((material) => console.log(describeMaterial(material)));
    items(file.objects()).forEach((object) => console.log(describeObject(file, object)));
});
